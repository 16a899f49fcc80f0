// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex_request.h"

#include "byte_order.h"
#include "obex_codes.h"

namespace phonesim::obex {

quint32 Header::quad() const {
    // Any other size yields 0, so a malformed value reads the same as a real zero.
    return value.size() == 4 ? readU32(value, 0) : 0;
}

// Only the first header with the id counts; later duplicates are ignored.
const Header* Request::find(quint8 id) const {
    for (const Header& header : headers)
        if (header.id == id)
            return &header;
    return nullptr;
}

// Bytes 1 and 2 hold the length of the whole packet, including the opcode and the length field.
// Bytes past that length belong to the next packet.
FrameProbe probeFrame(const QByteArray& buffer) {
    if (buffer.size() < 3)
        return {FrameStatus::NeedMore, 0};
    const int length = readU16(buffer, 1);
    if (length < 3)
        return {FrameStatus::Invalid, length};
    if (buffer.size() < length)
        return {FrameStatus::NeedMore, length};
    return {FrameStatus::Complete, length};
}

// Exact opcodes come first; PUT and GET are then matched with the final bit masked off, so 0x02
// and 0x82 are both "PUT". A non-final SETPATH (0x05) falls through to "0x05".
QByteArray operationName(quint8 opcode) {
    switch (opcode) {
    case op::Connect:
        return "CONNECT";
    case op::Disconnect:
        return "DISCONNECT";
    case op::SetPath:
        return "SETPATH";
    case op::Abort:
        return "ABORT";
    default:
        break;
    }
    switch (opcode & 0x7F) {
    case op::Put:
        return "PUT";
    case op::Get:
        return "GET";
    default:
        return "0x" + QByteArray::number(opcode, 16).rightJustified(2, '0').toUpper();
    }
}

// CONNECT has version, flags and a two-byte max packet size; SETPATH has flags and constants. Only
// the exact opcodes get them, so 0x05 has no fixed fields.
static int fixedFieldCount(quint8 opcode) {
    if (opcode == op::Connect)
        return 4;
    if (opcode == op::SetPath)
        return 2;
    return 0;
}

std::optional<Request> parseRequest(const QByteArray& packet) {
    // The length field must equal the packet size exactly; trailing bytes are refused too.
    if (packet.size() < 3 || readU16(packet, 1) != packet.size())
        return std::nullopt;
    Request request;
    request.opcode = quint8(packet[0]);
    qsizetype at = 3;
    const int fixed = fixedFieldCount(request.opcode);
    if (packet.size() - at < fixed)
        return std::nullopt;
    request.fields = packet.mid(at, fixed);
    at += fixed;
    while (at < packet.size()) {
        Header header;
        header.id = quint8(packet[at]);
        const qsizetype left = packet.size() - at;
        // The two high bits choose the encoding: Name 0x01 gives 0, Type 0x42 gives 1, and Length
        // 0xC3 and Connection Id 0xCB give 3.
        switch (header.id >> 6) {
        case 0:    // Unicode text with a two-byte length
        case 1: {  // byte sequence with a two-byte length
            if (left < 3)
                return std::nullopt;
            const int length = readU16(packet, at + 1);
            // The length counts the id byte and the two length bytes, so the value is length − 3
            // bytes long.
            if (length < 3 || length > left)
                return std::nullopt;
            header.value = packet.mid(at + 3, length - 3);
            at += length;
            break;
        }
        case 2:  // one byte
            if (left < 2)
                return std::nullopt;
            header.value = packet.mid(at + 1, 1);
            at += 2;
            break;
        default:  // four bytes
            if (left < 5)
                return std::nullopt;
            header.value = packet.mid(at + 1, 4);
            at += 5;
            break;
        }
        request.headers.append(header);
    }
    return request;
}

std::optional<QString> decodeUnicode(const QByteArray& value) {
    if (value.size() % 2 != 0)
        return std::nullopt;
    qsizetype units = value.size() / 2;
    // Only one trailing 00 00 is dropped, and empty input yields an empty string. Example: 00 41
    // 00 00 gives "A", while 00 00 00 00 leaves one zero unit and is refused.
    if (units > 0 && value[2 * units - 2] == 0 && value[2 * units - 1] == 0)
        --units;
    QString text;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = char16_t((quint8(value[2 * i]) << 8) | quint8(value[2 * i + 1]));
        if (unit == 0)
            return std::nullopt;
        text.append(QChar(unit));
    }
    return text;
}

// Zero-length values are allowed, and an empty header gives an empty list. Each value is at most
// 255 bytes, since its length is one byte.
std::optional<QList<AppParam>> parseAppParams(const QByteArray& value) {
    QList<AppParam> params;
    qsizetype at = 0;
    while (at < value.size()) {
        if (value.size() - at < 2)
            return std::nullopt;
        const int length = quint8(value[at + 1]);
        if (value.size() - at - 2 < length)
            return std::nullopt;
        params.append({quint8(value[at]), value.mid(at + 2, length)});
        at += 2 + length;
    }
    return params;
}

}  // namespace phonesim::obex
