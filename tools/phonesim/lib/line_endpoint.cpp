// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_endpoint.h"

#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "fault_plan.h"

namespace phonesim {

namespace {

constexpr qint64 ReadBlock = 4096;
// A device that reports a hang-up is looked at again after this pause.
constexpr auto HangUpPause = std::chrono::milliseconds(100);

}  // namespace

LineEndpoint::LineEndpoint(Line which, const Device& device, const QString& link, int baud, FaultPlan& faults,
                           ByteLog& log, LineProtocol& protocol)
    : which(which), device(device), link(link), name(device.name), inPacer(baud), outPacer(baud), faults(faults),
      log(log), protocol(protocol) {}

LineEndpoint::~LineEndpoint() {
    closeDevice(device);
    removeLink(link);
}

QString LineEndpoint::deviceName() const {
    QMutexLocker lock(&nameMutex);
    return name;
}

qint64 LineEndpoint::waitingInput() const {
    int count = 0;
    return ::ioctl(device.fd, FIONREAD, &count) == 0 ? count : 0;
}

qint64 LineEndpoint::waitingOutput(Clock::time_point at) const {
    return !out.empty() && readyAt(out.front()) <= at ? out.front().bytes.size() : 0;
}

short LineEndpoint::events(Clock::time_point at) {
    if (device.fd < 0 || at < quietUntil)
        return 0;
    short wanted = 0;
    // With nothing waiting, poll tells when bytes arrive; bytes already
    // waiting are taken a burst at a time.
    const qint64 input = waitingInput();
    if (input == 0 ? inPacer.allowance(at, 0) > 0 : inPacer.ready(at, input))
        wanted |= POLLIN;
    const qint64 output = waitingOutput(at);
    if (output > 0 && outPacer.ready(at, output))
        wanted |= POLLOUT;
    return wanted;
}

Clock::time_point LineEndpoint::deadline(Clock::time_point at) {
    Clock::time_point next = Clock::time_point::max();
    if (device.fd < 0)
        return next;
    if (at < quietUntil)
        return quietUntil;
    // Only a pacer that holds bytes back sets a time; bytes that may go are
    // waited for by poll, which also waits while the client's buffer is full.
    const qint64 input = waitingInput();
    if (!inPacer.ready(at, input))
        next = std::min(next, inPacer.readyAt(at, input));
    if (!out.empty()) {
        const qint64 output = waitingOutput(at);
        if (output == 0)
            next = std::min(next, readyAt(out.front()));
        else if (!outPacer.ready(at, output))
            next = std::min(next, outPacer.readyAt(at, output));
    }
    return next;
}

void LineEndpoint::readable(Clock::time_point at) {
    now = at;
    if (device.fd < 0)
        return;
    const qint64 input = waitingInput();
    if (input > 0 && !inPacer.ready(at, input))
        return;  // the rest of a burst is still on its way
    const qint64 room = std::min(inPacer.allowance(at, input), ReadBlock);
    if (room <= 0)
        return;
    QByteArray bytes(room, '\0');
    const ssize_t got = ::read(device.fd, bytes.data(), size_t(room));
    if (got <= 0) {
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            quietUntil = at + HangUpPause;  // the far end of a served device is closed
        return;
    }
    bytes.resize(got);
    inPacer.consume(got);
    log.record(which, Direction::ToPhone, bytes);
    // A silent or cut-off phone takes the bytes off the line and does nothing.
    if (faults.silent() || faults.dropped()) {
        hangUpIfWanted();
        return;
    }
    // A line cut after so many received bytes: the phone acts on what came
    // before the cut, and nothing it answers reaches the client.
    bytes.truncate(faults.allowInput(got));
    faults.noteInput(bytes.size());
    if (!bytes.isEmpty())
        protocol.receive(bytes, *this, at);
    if (faults.dropped()) {
        out.clear();
        hangUpIfWanted();
    }
}

void LineEndpoint::writable(Clock::time_point at) {
    now = at;
    while (!out.empty() && device.fd >= 0 && readyAt(out.front()) <= at) {
        if (faults.dropped()) {
            out.clear();
            hangUpIfWanted();
            return;
        }
        Chunk& chunk = out.front();
        if (!outPacer.ready(at, chunk.bytes.size()))
            return;
        const qint64 allowed =
            faults.allowOutput(std::min<qint64>(outPacer.allowance(at, chunk.bytes.size()), chunk.bytes.size()));
        if (allowed <= 0)
            return;
        const ssize_t sent = ::write(device.fd, chunk.bytes.constData(), size_t(allowed));
        if (sent <= 0)
            return;  // the client's buffer is full; poll says when it drains
        outPacer.consume(sent);
        faults.noteOutput(sent);
        log.record(which, Direction::FromPhone, chunk.bytes.left(sent));
        chunk.bytes.remove(0, sent);
        chunk.started = true;
        if (chunk.bytes.isEmpty()) {
            out.pop_front();
            lastFinished = at;
        }
        if (sent < allowed)
            return;
    }
    if (faults.dropped()) {
        out.clear();
        hangUpIfWanted();
    }
}

Clock::time_point LineEndpoint::readyAt(const Chunk& chunk) const {
    if (chunk.started)
        return Clock::time_point::min();
    return std::max(chunk.queued, lastFinished) + chunk.delay;
}

void LineEndpoint::hangUpIfWanted() {
    if (!faults.hangUpWanted() || !device.pseudoTerminal || device.fd < 0)
        return;
    closeDevice(device);  // the client's end reports the line gone
}

void LineEndpoint::reviveIfRestored() {
    if (device.fd >= 0 || !device.pseudoTerminal || faults.dropped())
        return;
    QString error;
    const std::optional<Device> fresh = openPseudoTerminal(&error);
    if (!fresh)
        return;
    device = *fresh;
    out.clear();
    // The link points at the new device before its name is published, so a
    // client that sees the new name finds the link ready too.
    if (!link.isEmpty())
        makeLink(device.name, link, &error);
    QMutexLocker lock(&nameMutex);
    name = device.name;
}

void LineEndpoint::inject(const QByteArray& bytes) {
    out.push_back({bytes, Clock::now(), {}, false});
}

void LineEndpoint::echo(const QByteArray& bytes) {
    if (!bytes.isEmpty())
        out.push_back({bytes, now, {}, false});
}

void LineEndpoint::reply(const QByteArray& bytes, std::chrono::milliseconds delay) {
    const FaultPlan::Shaped shaped = faults.shape(bytes);
    if (!shaped.bytes.isEmpty())
        out.push_back({shaped.bytes, now, delay + shaped.delay, false});
}

}  // namespace phonesim
