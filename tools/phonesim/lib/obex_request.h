// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The generic OBEX request reader: packet framing, the opcode's fixed fields
// and the headers, whose encoding is told by the two high bits of their id.
namespace phonesim::obex {

struct Header {
    quint8 id = 0;
    QByteArray value;  // the header's payload without id and length bytes
    quint32 quad() const;  // value of a four-byte header
};

struct Request {
    quint8 opcode = 0;
    QByteArray fields;  // CONNECT: version, flags, max packet; SETPATH: flags, constants
    QList<Header> headers;

    const Header* find(quint8 id) const;
    bool isFinal() const { return (opcode & 0x80) != 0; }
    quint8 operation() const { return opcode == 0xFF ? 0xFF : quint8(opcode & 0x7F); }
};

enum class FrameStatus { NeedMore, Complete, Invalid };
struct FrameProbe {
    FrameStatus status = FrameStatus::NeedMore;
    int length = 0;
};

// Looks at the start of the receive buffer: whether a whole packet is there
// and how long it is. A length field below 3 can never frame a packet.
FrameProbe probeFrame(const QByteArray& buffer);

// The operation an opcode names ("GET", "PUT", "SETPATH", ...), final bit
// or not; unknown ones as "0x" and two hex digits.
QByteArray operationName(quint8 opcode);

// Reads one complete packet. Empty when the packet is shorter than its fixed
// fields or a header is malformed (length below 3 or beyond the packet).
std::optional<Request> parseRequest(const QByteArray& packet);

// Unicode text header: UTF-16BE, normally ending with 00 00. Empty when the
// byte count is odd or a NUL sits inside the text.
std::optional<QString> decodeUnicode(const QByteArray& value);

struct AppParam {
    quint8 tag = 0;
    QByteArray value;
};
// Application Parameters: tag, one length byte, value; repeated. Empty when a
// tag runs past the header.
std::optional<QList<AppParam>> parseAppParams(const QByteArray& value);

}  // namespace phonesim::obex
