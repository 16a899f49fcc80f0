// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/link_interfaces.h"
#include "sms/codec/sms_backup_formats.h"
#include "sms/codec/sms_rows.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QHeaderView;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;
class SerialChannel;
class SmsEngine;
class TForm7;

// The SMS tab: the message list by status, sorted and previewed, and the
// commands on it (read, new, reply, forward, delete, back up). It talks to
// the phone through its SMS engine on the main window's port.
class TSmsTab : public QWidget, public SmsLineSink {
    Q_OBJECT
public:
    explicit TSmsTab(SerialChannel& port, QWidget* parent = nullptr);
    ~TSmsTab() override;

    QTreeWidget* ListSMS;
    QGroupBox* RadioGroup1;
    QRadioButton* Radio1;       // received unread
    QRadioButton* rPrijate;     // received read
    QRadioButton* rNeOdeslane;  // stored unsent
    QRadioButton* rOdeslane;    // stored sent
    QRadioButton* Radio2;       // all
    QPushButton* bNacist;       // read the list
    QPushButton* button9;       // new message
    QPushButton* Button8;       // reply
    QPushButton* button7;       // forward
    QPushButton* button6;       // delete
    QPushButton* button10;      // back up
    QGroupBox* GroupBox1;       // preview
    QHeaderView* HeadSMS;       // date, name and number of the selected message
    QTextEdit* RichSMS;         // its text

    SmsEngine& engine() { return *sms; }
    // The rows in the order shown.
    const QList<SmsRow>& rows() const { return shown; }

    void ApplyLanguage();

    // Bytes the phone sent while this tab is shown.
    void smsBytesReceived(const QByteArray& bytes) override;

    void bNacistClick();
    void Button9Click();
    void Button8Click();
    void Button7Click();
    void button6Click();
    void Button10Click();
    // Sorts by `column`; the same column again reverses the order.
    void ListSMSColumnClick(int column);
    void ListSMSSelectItem();

    // The file a backup goes to and its kind; nothing when cancelled. A
    // save dialog starting in the documents folder unless replaced (tests).
    std::function<std::optional<std::pair<QString, BackupFormat>>()> chooseBackupFile;
    // Runs the compose window modally; replaced by tests to drive it.
    std::function<void(TForm7&)> runComposeWindow;

Q_SIGNALS:
    // The list has been read (also when it is empty) or a read has failed.
    void listUpdated();

private:
    void showRows(QList<SmsRow> rows);
    void sortRows();
    void openComposeWindow(const QString& number, const QString& text);
    const SmsRow* selectedRow() const;
    void listFailed(const QString& message);
    // Reports the failure of the operation started next with `handler`.
    void whenNextFails(const std::function<void(const QString&)>& handler);

    SerialChannel& port;
    std::unique_ptr<SmsEngine> sms;
    QList<SmsRow> shown;
    int sortColumn = 0;
    bool descending = false;
};
