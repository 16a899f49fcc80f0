// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_line.h"

#include "fault_plan.h"

namespace phonesim {

namespace {

// A request that stops arriving half-way is given up after this much
// silence, so that a client starting afresh ("+++") is heard.
constexpr auto PartialPacketTimeout = std::chrono::seconds(1);

}  // namespace

MainLine::MainLine(PhoneStorage& storage, SmsStore& store, FaultPlan& faults, const MainLineSettings& settings)
    : faults(faults), at(store, faults, settings.replyGap, settings.echo), obex(storage, settings.obex) {}

void MainLine::receive(const QByteArray& bytes, ReplySink& sink, Clock::time_point now) {
    QByteArray rest = bytes;
    while (!rest.isEmpty()) {
        if (obexMode) {
            rest = feedObex(rest, sink, now);
            continue;
        }
        const AtInterpreter::Outcome outcome = at.feed(rest, sink);
        rest = rest.mid(outcome.consumed);
        if (outcome.enterObex) {
            obexMode = true;
            packet.clear();
        }
    }
}

QByteArray MainLine::feedObex(const QByteArray& bytes, ReplySink& sink, Clock::time_point now) {
    if (!packet.isEmpty() && now - lastByte > PartialPacketTimeout)
        packet.clear();
    lastByte = now;
    packet += bytes;
    while (!packet.isEmpty()) {
        // No request starts with '+', so "+++" between packets is the way
        // back to AT mode.
        if (packet.startsWith('+')) {
            if (packet.startsWith("+++")) {
                obex.endSession();
                obexMode = false;
                const QByteArray rest = packet.mid(3);
                packet.clear();
                return rest;
            }
            if (QByteArray("+++").startsWith(packet))
                return {};
        }
        const obex::FrameProbe probe = obex::probeFrame(packet);
        if (probe.status == obex::FrameStatus::NeedMore)
            return {};
        if (probe.status == obex::FrameStatus::Invalid) {
            // Without a usable length nothing after it can be framed.
            packet.clear();
            faults.beginRequest({});
            sink.reply(obex.badFrame());
            return {};
        }
        const QByteArray request = packet.left(probe.length);
        packet.remove(0, probe.length);
        faults.beginRequest(obex::operationName(quint8(request[0])));
        if (const std::optional<quint8> code = faults.refusal())
            sink.reply(obex.refuse(request, *code));
        else
            sink.reply(obex.handle(request));
    }
    return {};
}

}  // namespace phonesim
