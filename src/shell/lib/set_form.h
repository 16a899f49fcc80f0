// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "settings/settings_store.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The settings dialog: language, the main port and its speed, the installer's
// port and its speed. exec() returns 1 when confirmed with OK.
class TSetForm : public QDialog {
    Q_OBJECT
public:
    TSetForm(SerialChannel& port, ProcessSettings& vars, QWidget* parent = nullptr);

    QComboBox* cbJazyk;
    QLabel* Label1;
    QGroupBox* GroupBox1;
    QComboBox* cPortu;
    QComboBox* Rychlost;
    QPushButton* Button2;
    QGroupBox* GroupBox2;
    QComboBox* cPortu2;
    QComboBox* rychlost2;
    QPushButton* Button3;
    QPushButton* Button1;

    // Language index and captions; run by the constructor.
    void FormCreate();
    // Speeds and ports from the current settings; run whenever the dialog is shown.
    void FormShow();
    // langCode, installPortName and installBaudRate from the controls; run by
    // done() on every close, confirmed or not (the caller need not call it).
    void FormClose();
    // OK: closes with result 1.
    void Button1Click();
    // Add a port name to cPortu / cPortu2.
    void Button2Click();
    void Button3Click();

    // Whether an entered port name is accepted by "add a port name": the
    // "COM" form (not "COM" itself, at most 6 characters, containing "COM")
    // or one of this platform's serial device names.
    static bool AcceptablePortName(const QString& name);

    // "CZ", "EN" or "DE" by cbJazyk's index.
    QString ChosenLanguage() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void AddPortName(QComboBox* list);
    void MainPortChosen(const QString& name);

    SerialChannel& port;
    ProcessSettings& vars;
    // Set while FormShow selects entries, which are not the user's choice.
    bool showing = false;
};

// The speed number of a speed list entry ("115200 Bd" -> 115200); 0 when it
// does not read as a number.
int SpeedFromEntry(const QString& entry);

// The confirm steps that are not the window's: the main port's name and
// speed (only while the port is closed), then the five values stored.
// The caller applies the language and re-lays out the computer pane.
void ConfirmSettings(const TSetForm& form, SerialChannel& port);
