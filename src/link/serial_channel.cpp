// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_channel.h"

#include "common/chyba.h"

#include <QSerialPort>
#include <QTimer>
#include <limits>

namespace {

// Input buffer of the main channel: the largest reply it ever collects.
constexpr qint64 MainBufferSize = 65534;
// One full OBEX response of the phone: 16 header bytes and a 4096-byte body.
constexpr qint64 TransferBufferSize = 4112;
// Longest gap between two bytes of one reply on the transfer channel.
constexpr int TransferReadIntervalMs = 5;
// A line that takes no byte of what is queued for this long is dead (the
// slowest line takes about 3 s for the largest packet, a byte at a time).
constexpr int WriteStallTimeoutMs = 10000;

}  // namespace

int BaudRateNumber(BaudRate rate) {
    switch (rate) {
    case BaudRate::br14400: return 14400;
    case BaudRate::br115200: return 115200;
    case BaudRate::br128000: return 128000;
    case BaudRate::br256000: return 256000;
    }
    return 14400;
}

BaudRate BaudRateFromNumber(int number) {
    switch (number) {
    case 115200: return BaudRate::br115200;
    case 128000: return BaudRate::br128000;
    case 256000: return BaudRate::br256000;
    default: return BaudRate::br14400;
    }
}

QString BaudRateText(BaudRate rate) { return QStringLiteral("%1 Bd").arg(BaudRateNumber(rate)); }

class SerialChannel::Blocking {
public:
    explicit Blocking(SerialChannel& channel) : channel(channel) { ++channel.blockingDepth; }
    ~Blocking() {
        if (--channel.blockingDepth == 0 && channel.notificationHeld) {
            channel.notificationHeld = false;
            QTimer::singleShot(0, &channel, [c = &channel] { c->deliverHeldNotification(); });
        }
    }

private:
    SerialChannel& channel;
};

SerialChannel::SerialChannel(Kind kind, QObject* parent)
    : QObject(parent), kind(kind), serial(new QSerialPort(this)) {
    switch (kind) {
    case Kind::Main: serial->setReadBufferSize(MainBufferSize); break;
    case Kind::Transfer: serial->setReadBufferSize(TransferBufferSize); break;
    case Kind::Installer: break;  // the port's default (unlimited)
    }
    // Writes are queued and drained by the event loop, so the window stays
    // responsive while a 4 KiB packet takes 3 s on a slow line. A queue that
    // makes no progress for the stall time is a line that has died.
    writeStall.setSingleShot(true);
    writeStall.setInterval(WriteStallTimeoutMs);
    connect(&writeStall, &QTimer::timeout, this, [this] {
        if (serial->isOpen() && serial->bytesToWrite() > 0)
            loseLine(QStringLiteral("Cannot write to port %1: the line takes no more bytes").arg(Port));
    });
    connect(serial, &QSerialPort::bytesWritten, this, [this] {
        if (serial->bytesToWrite() > 0) {
            writeStall.start();
            return;
        }
        writeStall.stop();
        Q_EMIT Drained();
    });
    connect(serial, &QSerialPort::readyRead, this, [this] {
        if (blockingDepth > 0) {
            notificationHeld = true;
            return;
        }
        Q_EMIT OnRxChar(InputCount());
    });
    connect(serial, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A vanished device shows as a resource error, a virtual port whose far
        // end closed as a read error that repeats on every turn of the event
        // loop; either way the line is gone.
        // A write the device refuses ends the line the same way.
        if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
             error != QSerialPort::WriteError) ||
            !serial->isOpen())
            return;
        loseLine(QStringLiteral("Port %1: %2").arg(Port, serial->errorString()));
    });
}

SerialChannel::~SerialChannel() = default;

void SerialChannel::loseLine(const QString& message) {
    serial->close();
    writeStall.stop();
    Q_EMIT LineLost(message);
}

void SerialChannel::deliverHeldNotification() {
    if (blockingDepth == 0 && serial->isOpen() && serial->bytesAvailable() > 0)
        Q_EMIT OnRxChar(InputCount());
}

void SerialChannel::Open() {
    if (serial->isOpen())
        return;
    // A platform name ("ttyUSB0", "COM1") or a full device path ("/dev/pts/3").
    serial->setPortName(Port);
    // 14400, 128000 and 256000 are not standard rates here; QSerialPort sets
    // them as custom rates.
    serial->setBaudRate(BaudRateNumber(baudRate));
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    if (!serial->open(QIODevice::ReadWrite)) {
        QString message = QStringLiteral("Cannot open port %1: %2").arg(Port, serial->errorString());
        if (serial->error() == QSerialPort::PermissionError)
            message += QStringLiteral(" (the user must be allowed to open serial devices, e.g. as a member of the group 'dialout')");
        serial->clearError();
        throw Chyba(message);
    }
    // The phone's cable takes its power from neither line. Virtual ports
    // (pseudo-terminals) have no modem lines at all; that is not an error.
    serial->setDataTerminalReady(false);
    serial->setRequestToSend(false);
    serial->clearError();
}

void SerialChannel::Close() {
    const bool wasOpen = serial->isOpen();
    if (wasOpen)
        serial->close();
    writeStall.stop();
    notificationHeld = false;
    if (wasOpen)
        Q_EMIT Closed();
}

bool SerialChannel::Connected() const { return serial->isOpen(); }

void SerialChannel::WriteStr(const QByteArray& text) { Write(text.constData(), int(text.size())); }

void SerialChannel::Write(const QByteArray& bytes) { Write(bytes.constData(), int(bytes.size())); }

void SerialChannel::Write(const char* buffer, int count) {
    if (!serial->isOpen())
        throw Chyba(QStringLiteral("Port %1 is not open").arg(Port));
    if (count <= 0)
        return;
    if (serial->write(buffer, count) != count)
        throw Chyba(QStringLiteral("Cannot write to port %1: %2").arg(Port, serial->errorString()));
    // Hand the device what it takes now, without waiting: the callers pace
    // the line themselves ("+++", a pause, a command). The rest is drained by
    // the event loop.
    serial->flush();
    if (serial->isOpen() && serial->bytesToWrite() > 0 && !writeStall.isActive())
        writeStall.start();
}

qint64 SerialChannel::OutputPending() const { return serial->isOpen() ? serial->bytesToWrite() : 0; }

int SerialChannel::ReadStr(QByteArray& s, int count) {
    s.clear();
    if (count <= 0 || !serial->isOpen())
        return 0;
    if (kind == Kind::Transfer) {
        // The transfer channel's 5 ms read interval: a reader may ask for
        // more than is waiting (the download's first 14 bytes); it then
        // waits as long as each further byte comes within 5 ms of the
        // previous one, and returns what it has after the first longer gap.
        Blocking blocking(*this);
        while (serial->bytesAvailable() < count && serial->waitForReadyRead(TransferReadIntervalMs)) {
        }
    }
    s = serial->read(count);
    return int(s.size());
}

int SerialChannel::InputCount() const {
    if (!serial->isOpen())
        return 0;
    const qint64 waiting = serial->bytesAvailable();
    return waiting > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(waiting);
}
