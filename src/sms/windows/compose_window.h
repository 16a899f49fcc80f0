// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QCheckBox;
class SerialChannel;
class SmsEngine;

// The SMS service centre of this run: the last valid number entered or
// stored ("operator" in the settings store).
QString& smscNumber();

// The window in which a message is written and sent: recipient, text with
// its counter, validity, delivery report, service centre. Opened modally by
// the SMS tab's new, reply and forward commands.
class TForm7 : public QDialog {
    Q_OBJECT
public:
    TForm7(SerialChannel& port, SmsEngine& engine, QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* Combo1;  // name: never filled
    QLabel* Label2;
    QComboBox* Combo2;  // the recipient's number
    QPlainTextEdit* RichSMS;
    QLabel* Label4;
    QLabel* Label3;     // the counter
    QGroupBox* RadioG1;
    QRadioButton* Radio1;  // days
    QRadioButton* Radio2;  // hours
    QSpinBox* Platnost;
    QCheckBox* status;     // delivery report
    QPushButton* bOdeslat;
    QPushButton* Button2;  // change service centre
    QPushButton* Button3;  // close
    QPushButton* Button4;  // clear
    QPushButton* Button1;  // save: offered, never enabled
    QMenu* Pop1;
    QGroupBox* RadioG2;
    QComboBox* ComboBox1;

    // The set-up once the window is on screen: captions, and the service
    // centre, asked for when none is stored (the window closes without one).
    void FormSetUp();
    void bOdeslatClick();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // The counter: units used against the limit of the text's alphabet, and
    // its number of messages.
    void RichSMSKeyUp();

    // Not while a message is being sent: the send waits for the phone inside
    // this window.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlatnostUnitChanged();
    void closeLater(int result);

    SerialChannel& port;
    SmsEngine& engine;
    bool setUpDone = false;
    bool sending = false;
};
