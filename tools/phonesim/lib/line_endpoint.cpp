#include "line_endpoint.h"

#include <cerrno>
#include <poll.h>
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

short LineEndpoint::events(Clock::time_point at) {
    if (device.fd < 0 || at < quietUntil)
        return 0;
    short wanted = 0;
    if (inPacer.allowance(at) > 0)
        wanted |= POLLIN;
    if (!out.empty() && readyAt(out.front()) <= at && outPacer.allowance(at) > 0)
        wanted |= POLLOUT;
    return wanted;
}

Clock::time_point LineEndpoint::deadline(Clock::time_point at) {
    Clock::time_point next = Clock::time_point::max();
    if (device.fd < 0)
        return next;
    if (at < quietUntil)
        return quietUntil;
    if (inPacer.allowance(at) <= 0)
        next = std::min(next, inPacer.nextByte(at));
    if (!out.empty()) {
        if (readyAt(out.front()) > at)
            next = std::min(next, readyAt(out.front()));
        else if (outPacer.allowance(at) <= 0)
            next = std::min(next, outPacer.nextByte(at));
    }
    return next;
}

void LineEndpoint::readable(Clock::time_point at) {
    now = at;
    const qint64 room = std::min(inPacer.allowance(at), ReadBlock);
    if (room <= 0 || device.fd < 0)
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
        const qint64 allowed = faults.allowOutput(std::min<qint64>(outPacer.allowance(at), chunk.bytes.size()));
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
