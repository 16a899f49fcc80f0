// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QMutex>
#include <deque>

#include "byte_log.h"
#include "line_pacer.h"
#include "line_protocol.h"
#include "pseudo_terminal.h"

// One line of the phone as the poll loop sees it: the device, the bytes
// waiting to go out with the time each may go, pacing both ways, the line's
// faults and the byte log.
namespace phonesim {

class FaultPlan;

class LineEndpoint : public ReplySink {
public:
    LineEndpoint(Line which, const Device& device, const QString& link, int baud, FaultPlan& faults, ByteLog& log,
                 LineProtocol& protocol);
    ~LineEndpoint() override;

    QString deviceName() const;
    int fd() const { return device.fd; }

    // Poll events wanted now, and the time the loop must look again.
    short events(Clock::time_point now);
    Clock::time_point deadline(Clock::time_point now);
    void readable(Clock::time_point now);
    void writable(Clock::time_point now);
    // A line dropped with hang-up that has been restored gets a new device.
    void reviveIfRestored();
    void inject(const QByteArray& bytes);

    void echo(const QByteArray& bytes) override;
    void reply(const QByteArray& bytes, std::chrono::milliseconds delay) override;
    bool drained() const override { return out.empty(); }

private:
    struct Chunk {
        QByteArray bytes;
        Clock::time_point queued;
        std::chrono::milliseconds delay{};  // counted from when the bytes before it have gone
        bool started = false;
    };
    Clock::time_point readyAt(const Chunk& chunk) const;
    qint64 waitingInput() const;  // bytes the client has written that the phone has not read
    qint64 waitingOutput(Clock::time_point at) const;  // bytes whose time to go has come
    void hangUpIfWanted();

    Line which;
    Device device;
    QString link;
    mutable QMutex nameMutex;
    QString name;
    LinePacer inPacer;
    LinePacer outPacer;
    FaultPlan& faults;
    ByteLog& log;
    LineProtocol& protocol;
    std::deque<Chunk> out;
    Clock::time_point now{};           // time of the bytes being handled
    Clock::time_point quietUntil{};    // after a hang-up of a device we serve
    Clock::time_point lastFinished{};  // when the last chunk went out whole
};

}  // namespace phonesim
