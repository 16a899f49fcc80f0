// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>

// Frames of the installer line: the request bytes and their FCS-16 (low
// byte first), 0x7D and 0x7E escaped as 0x7D followed by the byte xor 0x20,
// and one closing 0x7E. No flag opens a frame.

// FCS-16: reflected polynomial 0x8408, start 0xFFFF, complemented
// ("123456789" gives 0x906E).
quint16 Fcs16(const QByteArray& bytes);

// The wire bytes of one request. The phone takes a third byte 0x7E as a
// frame end even escaped, except in writes (second byte 0x04 or 0x05), so
// such a byte is sent as 0x7F.
QByteArray FrameBrewRequest(QByteArray request);

struct BrewReply {
    QByteArray payload;  // unescaped, without the check value
    bool checkOk = false;
};

// Collects the phone's bytes into replies, one at each 0x7E, whatever pieces
// the line delivers them in. A reply too long to be one of the phone's comes
// out as a failed check, cut at the next 0x7E.
class BrewReplyReader {
public:
    static constexpr qsizetype MaxReply = 4096;

    QList<BrewReply> feed(const QByteArray& bytes);
    // Bytes of a reply that has not ended yet.
    qsizetype pending() const { return current.size(); }
    void clear();

private:
    QByteArray current;  // unescaped
    bool escaped = false;
    bool overflow = false;
};
