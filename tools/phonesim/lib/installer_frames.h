// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>

// Frames of the installer line, HDLC-like as RFC 1662 describes them: the
// payload and its FCS-16 (low byte first), 0x7D and 0x7E escaped as 0x7D
// followed by the byte xor 0x20, and 0x7E closing the frame.
namespace phonesim::installer {

// RFC 1662 FCS-16: reflected polynomial 0x8408, start 0xFFFF, complemented.
quint16 fcs16(const QByteArray& bytes);
QByteArray encodeFrame(const QByteArray& payload);

struct Frame {
    enum class Status { Good, BadFcs, TooShort, TooLong };
    Status status = Status::Good;
    QByteArray payload;  // without the FCS; the unescaped bytes when bad
};

// Collects bytes into frames; a frame ends at each 0x7E.
class FrameDecoder {
public:
    static constexpr qsizetype MaxFrame = 8192;
    QList<Frame> feed(const QByteArray& bytes);

private:
    QByteArray current;
    bool escaped = false;
    bool overflow = false;
};

}  // namespace phonesim::installer
