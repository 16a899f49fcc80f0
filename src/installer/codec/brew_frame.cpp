// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/codec/brew_frame.h"

namespace {

constexpr char FlagByte = 0x7E;
constexpr char EscapeByte = 0x7D;
constexpr char EscapeXor = 0x20;

// 0x7E goes out as 7D 5E and 0x7D as 7D 5D; other bytes pass unchanged.
void AppendEscaped(QByteArray& out, char c) {
    if (c == FlagByte || c == EscapeByte) {
        out.append(EscapeByte);
        out.append(char(c ^ EscapeXor));
    } else {
        out.append(c);
    }
}

}  // namespace

// Bits are taken low first: each byte is xored into the low byte, then eight shifts apply the
// polynomial.
quint16 Fcs16(const QByteArray& bytes) {
    quint16 fcs = 0xFFFF;
    for (const char c : bytes) {
        fcs ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            fcs = (fcs & 1) ? quint16((fcs >> 1) ^ 0x8408) : quint16(fcs >> 1);
    }
    return quint16(~fcs);
}

QByteArray FrameBrewRequest(QByteArray request) {
    // The size test guards the index of the third byte. The byte is replaced before the check
    // value is computed, so the check value covers the 0x7F actually sent.
    if (request.size() >= 3 && request[1] != 0x04 && request[1] != 0x05 && request[2] == FlagByte)
        request[2] = 0x7F;
    const quint16 fcs = Fcs16(request);
    QByteArray wire;
    // Worst case: every byte escaped, plus two escaped check bytes and the flag.
    wire.reserve(request.size() * 2 + 5);
    for (const char c : request)
        AppendEscaped(wire, c);
    AppendEscaped(wire, char(fcs & 0xFF));
    AppendEscaped(wire, char(fcs >> 8));
    wire.append(FlagByte);
    return wire;
}

QList<BrewReply> BrewReplyReader::feed(const QByteArray& bytes) {
    QList<BrewReply> replies;
    for (const char c : bytes) {
        // After an overflow an empty reply with a failed check comes out. Adjacent flags produce
        // no reply.
        if (c == FlagByte) {
            if (overflow) {
                replies.append(BrewReply{});
            } else if (!current.isEmpty()) {
                BrewReply reply;
                // Replies of one or two bytes have no room for a check value, so they keep a
                // failed check.
                if (current.size() > 2) {
                    reply.payload = current.left(current.size() - 2);
                    const quint16 sent =
                        quint16(quint8(current[current.size() - 2]) | (quint8(current[current.size() - 1]) << 8));
                    reply.checkOk = Fcs16(reply.payload) == sent;
                } else {
                    reply.payload = current;
                }
                replies.append(reply);
            }
            clear();
            continue;
        }
        if (overflow)
            continue;
        // The escape state is a member, so an escape byte at the end of one piece applies to the
        // first byte of the next.
        if (c == EscapeByte && !escaped) {
            escaped = true;
            continue;
        }
        current.append(escaped ? char(c ^ EscapeXor) : c);
        escaped = false;
        // Once over MaxReply, bytes are dropped until the next flag.
        if (current.size() > MaxReply) {
            overflow = true;
            current.clear();
        }
    }
    return replies;
}

void BrewReplyReader::clear() {
    current.clear();
    escaped = false;
    overflow = false;
}
