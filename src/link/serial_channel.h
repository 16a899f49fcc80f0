// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSerialPort;

// The speeds the program uses. Any other number maps to 14400 (BaudRateFromNumber).
enum class BaudRate { br14400, br115200, br128000, br256000 };

int BaudRateNumber(BaudRate rate);
BaudRate BaudRateFromNumber(int number);
// "14400 Bd", "115200 Bd", ...
QString BaudRateText(BaudRate rate);

// One serial line to the phone: 8N1, no flow control, DTR and RTS held
// inactive. The program keeps three of them (the main window's, the transfer
// dialog's and the installer's); only one is open at a time.
class SerialChannel : public QObject {
    Q_OBJECT
public:
    enum class Kind { Main, Transfer, Installer };

    explicit SerialChannel(Kind kind, QObject* parent = nullptr);
    ~SerialChannel() override;

    // Applied on the next Open.
    QString Port = QStringLiteral("COM1");
    BaudRate baudRate = BaudRate::br14400;

    // Opens the named port; does nothing when already open; throws Chyba with
    // a message when the port cannot be opened.
    void Open();
    void Close();
    bool Connected() const;

    // Queues the bytes and returns at once; the event loop hands them to the
    // line. Writing on a closed port, or a write the port does not take,
    // throws Chyba; a line that stops taking queued bytes is lost (LineLost).
    void WriteStr(const QByteArray& text);
    void Write(const QByteArray& bytes);
    void Write(const char* buffer, int count);
    // Bytes queued and not yet handed to the line.
    qint64 OutputPending() const;

    // Reads up to `count` waiting bytes into `s` (which is resized to what was
    // read) and returns how many. The transfer channel waits for further bytes
    // while they keep arriving within its read interval.
    int ReadStr(QByteArray& s, int count);
    int InputCount() const;

Q_SIGNALS:
    // Bytes have arrived; `count` is the number waiting now. Bytes a handler
    // does not read stay buffered and are counted again next time.
    void OnRxChar(int count);
    // The device went away under an open port (cable pulled, the far end of
    // a virtual port closed). The channel has closed itself.
    void LineLost(const QString& message);
    // Everything queued has been handed to the line.
    void Drained();
    // Close() has closed the open port (the program's own decision, not a
    // lost line).
    void Closed();

private:
    // Notifications that arrive while the channel itself blocks (waiting for
    // the read interval) are held back and delivered
    // once afterwards from the event loop, so a handler never runs inside
    // another handler's read or write.
    class Blocking;
    void deliverHeldNotification();
    void loseLine(const QString& message);

    Kind kind;
    QSerialPort* serial;
    int blockingDepth = 0;
    bool notificationHeld = false;
    QTimer writeStall;
};
