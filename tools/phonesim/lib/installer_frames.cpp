// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer_frames.h"

namespace phonesim::installer {

namespace {

constexpr char Flag = 0x7E;
constexpr char EscapeByte = 0x7D;

// Only the flag and escape bytes are changed: 0x7E goes out as 7D 5E and 0x7D as 7D 5D.
void appendEscaped(QByteArray& out, char c) {
    if (c == Flag || c == EscapeByte) {
        out.append(EscapeByte);
        out.append(char(c ^ 0x20));
    } else {
        out.append(c);
    }
}

}  // namespace

// Each byte is xored into the low end of the register, which is then shifted right eight times,
// xoring in the polynomial each time a one bit falls out. The register starts at 0xFFFF and is
// complemented at the end.
quint16 fcs16(const QByteArray& bytes) {
    quint16 fcs = 0xFFFF;
    for (const char c : bytes) {
        fcs ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            fcs = (fcs & 1) ? quint16((fcs >> 1) ^ 0x8408) : quint16(fcs >> 1);
    }
    return quint16(~fcs);
}

QByteArray encodeFrame(const QByteArray& payload) {
    // The FCS is taken over the unescaped payload and then escaped like the payload. Only a
    // closing flag is written, never an opening one.
    const quint16 fcs = fcs16(payload);
    QByteArray out;
    for (const char c : payload)
        appendEscaped(out, c);
    // The low byte goes first, which is the order the decoder reads it back in.
    appendEscaped(out, char(fcs & 0xFF));
    appendEscaped(out, char(fcs >> 8));
    out.append(Flag);
    return out;
}

// State is kept between calls, so a frame split over several feeds is finished by a later call.
QList<Frame> FrameDecoder::feed(const QByteArray& bytes) {
    QList<Frame> frames;
    for (const char c : bytes) {
        if (c == Flag) {
            // A frame that outgrew MaxFrame is reported once, at its closing flag, as TooLong with
            // no payload.
            if (overflow) {
                frames.append({Frame::Status::TooLong, {}});
            } else if (!current.isEmpty()) {
                Frame frame;
                // Fewer than three bytes cannot hold one payload byte and the two FCS bytes.
                if (current.size() < 3) {
                    frame.status = Frame::Status::TooShort;
                    frame.payload = current;
                } else {
                    frame.payload = current.left(current.size() - 2);
                    // The last two bytes are the FCS, low byte first. On a mismatch, the payload
                    // is replaced by all the unescaped bytes, FCS included.
                    const quint16 sent = quint16(quint8(current[current.size() - 2]) |
                                                 (quint8(current[current.size() - 1]) << 8));
                    if (fcs16(frame.payload) != sent) {
                        frame.status = Frame::Status::BadFcs;
                        frame.payload = current;
                    }
                }
                frames.append(frame);
            }
            // Every flag resets the state, so an escape byte just before a flag is lost and the
            // next frame starts clean.
            current.clear();
            escaped = false;
            overflow = false;
            continue;
        }
        if (overflow)
            continue;
        // After an escape byte, the next byte is xored with 0x20 whatever it is, so 7D 7D gives
        // 0x5D.
        if (c == EscapeByte && !escaped) {
            escaped = true;
            continue;
        }
        current.append(escaped ? char(c ^ 0x20) : c);
        escaped = false;
        // The bytes collected so far are thrown away, and everything up to the next flag is
        // skipped.
        if (current.size() > MaxFrame) {
            overflow = true;
            current.clear();
        }
    }
    return frames;
}

}  // namespace phonesim::installer
