// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex_wire.h"

namespace wire {

// Five bytes spliced unchanged into every request after its fixed fields; headers() reads a header
// laid out like this (top two bits of the first byte set) as one id byte and four value bytes.
const QByteArray ConnectionId = QByteArray::fromHex("CB633A119B");

QByteArray hex(const char* text) {
    // Spaces are stripped first, so "83 00 08" becomes the three bytes 0x83, 0x00, 0x08.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Example: packet(0x83, ConnectionId) gives 83 00 08 and then the five id bytes, which is exactly
// getContinue().
QByteArray packet(quint8 opcode, const QByteArray& rest) {
    // A packet is framed like a byte-sequence header: one byte, then a length
    // that counts itself and that byte.
    return bytes(opcode, rest);
}

// Each QChar is one UTF-16 code unit written high byte first, so "A" becomes 00 41 and a character
// outside the basic plane becomes its two surrogate units.
QByteArray utf16(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

// With the terminator, "a" becomes id, 00 07, 00 61, 00 00: four value bytes plus the three of id
// and length.
QByteArray unicode(quint8 id, const QString& text, bool terminator) {
    QByteArray value = utf16(text);
    if (terminator)
        value += QByteArray(2, '\0');
    return bytes(id, value);
}

// The two length bytes are big-endian; an empty value gives id, 00 03.
QByteArray bytes(quint8 id, const QByteArray& value) {
    QByteArray out;
    out.append(char(id));
    const int size = int(value.size()) + 3;
    out.append(char(size >> 8));
    out.append(char(size & 0xFF));
    return out + value;
}

// Four-byte headers carry no length field: 16384 becomes id, 00 00 40 00.
QByteArray quad(quint8 id, quint32 value) {
    QByteArray out;
    out.append(char(id));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
    return out;
}

// The packet has four fixed bytes plus a 19-byte header, so its length field reads 00 1A (26); the
// default maxPacket 0x4006 is written as 40 06.
QByteArray connect(quint16 maxPacket) {
    QByteArray fields = hex("10 00");
    fields.append(char(maxPacket >> 8));
    fields.append(char(maxPacket & 0xFF));
    return packet(0x80, fields + bytes(0x46, hex("6B 01 CB 31 41 06 11 D4 9A 77 00 50 DA 3F 47 1F")));
}

// The fixed part is the flags byte followed by a zero byte; an empty name still sends a name
// header, 01 00 05 00 00, because of its terminator.
QByteArray setPath(const QString& name, quint8 flags) {
    QByteArray fields;
    fields.append(char(flags));
    fields.append('\0');
    return packet(0x85, fields + ConnectionId + unicode(0x01, name));
}

// The literal lengths have to match the type text: 3 + 5 + (3 + 21 + 1) = 33 = 0x21, and 3 + 21 +
// 1 = 25 = 0x19. Changing the string means changing both.
QByteArray getListing() {
    // The 33-byte request of the program, as documented.
    return hex("83 00 21 CB 63 3A 11 9B 42 00 19") + QByteArray("x-obex/folder-listing", 21) + QByteArray(1, '\0');
}

// Three bytes of opcode and length plus the five id bytes give the 00 08 length.
QByteArray getContinue() {
    return hex("83 00 08 CB 63 3A 11 9B");
}

QByteArray getFile(const QString& name) {
    return packet(0x83, ConnectionId + unicode(0x01, name));
}

QByteArray memoryQuery(const QString& memory, quint8 code) {
    // mid(3) drops the id and the length, which leaves the UTF-16BE text and its two zero bytes.
    const QByteArray text = unicode(0x00, memory).mid(3);  // UTF-16BE with terminator
    // Two nested one-byte lengths follow. For "ab", text is 6 bytes and query is 8 bytes, so param
    // begins 32 08 and the 0x4C header is 4C 00 0D.
    QByteArray query;
    query.append(char(code));
    query.append(char(text.size()));
    query += text;
    QByteArray param;
    param.append(char(0x32));
    param.append(char(query.size()));
    return packet(0x83, ConnectionId + bytes(0x4C, param + query));
}

QByteArray putFirst(const QString& name, const QByteArray& data, qsizetype blockSize, bool* whole) {
    // Example: 100 bytes with blockSize 40 sets *whole false and sends 40 bytes in a 0x48 header.
    // Continue with putNext(data.mid(40, 40), false) and then putNext(data.mid(80), true). The two
    // opcodes differ only in their high bit.
    const QByteArray block = data.left(blockSize);
    *whole = block.size() == data.size();
    // The 0xC3 header carries the size of all the data, not of this block; whole must point to a
    // writable bool.
    return packet(*whole ? 0x82 : 0x02, ConnectionId + unicode(0x01, name) + quad(0xC3, quint32(data.size())) +
                                            bytes(0x44, "20261205T101112") + bytes(*whole ? 0x49 : 0x48, block));
}

// Later blocks carry only the connection id and the body; last picks 0x82 with 0x49, otherwise
// 0x02 with 0x48.
QByteArray putNext(const QByteArray& block, bool last) {
    return packet(last ? 0x82 : 0x02, ConnectionId + bytes(last ? 0x49 : 0x48, block));
}

QByteArray putAttributes(const QString& name) {
    return packet(0x82, ConnectionId + unicode(0x01, name) + bytes(0x4C, hex("38 08 22 52 57 44 22 22 52 22")));
}

// A name header alone, with no body and no length header, in a final-opcode packet.
QByteArray putDelete(const QString& name) {
    return packet(0x82, ConnectionId + unicode(0x01, name));
}

QByteArray putMove(const QString& source, const QString& destination) {
    // The names go without a terminator, unlike unicode(). Moving "a" to "b" makes params 14 bytes
    // long, so the header reads 4C 00 11.
    const QByteArray from = utf16(source);
    const QByteArray to = utf16(destination);
    QByteArray params = hex("34 04") + "move";
    params.append(char(0x35));
    params.append(char(from.size()));
    params += from;
    params.append(char(0x36));
    params.append(char(to.size()));
    params += to;
    return packet(0x82, ConnectionId + bytes(0x4C, params));
}

// Bytes 1 and 2 are read big-endian: a response A0 00 03 gives 3. Anything shorter than three
// bytes gives 0.
quint16 length(const QByteArray& response) {
    return response.size() < 3 ? 0 : quint16((quint8(response[1]) << 8) | quint8(response[2]));
}

QList<Header> headers(const QByteArray& response, int skip) {
    QList<Header> out;
    // Reading starts after the opcode and the two length bytes, and then after `skip` bytes of
    // fixed fields.
    qsizetype at = 3 + skip;
    while (at < response.size()) {
        const quint8 id = quint8(response[at]);
        qsizetype size = 0;
        // The top two bits of the id choose the layout. Kinds 0 and 1 carry a two-byte length that
        // counts the id and itself, kind 2 carries one value byte, and kind 3 carries four.
        switch (id >> 6) {
        case 0:
        case 1:
            if (at + 3 > response.size())
                return out;
            size = (quint8(response[at + 1]) << 8) | quint8(response[at + 2]);
            // A length under 3 would fail to move `at` past the header, so parsing stops there and
            // keeps the headers read so far.
            if (size < 3)
                return out;
            // mid() clips at the end of the array, so a header cut off by a short packet yields a
            // shorter value.
            out.append({id, response.mid(at + 3, size - 3)});
            break;
        case 2:
            size = 2;
            out.append({id, response.mid(at + 1, 1)});
            break;
        default:
            size = 5;
            out.append({id, response.mid(at + 1, 4)});
        }
        at += size;
    }
    return out;
}

QByteArray body(const QByteArray& response) {
    QByteArray out;
    // The values are concatenated in packet order. Parsing begins at byte 3, which suits responses
    // that have no fixed fields after the length.
    for (const Header& h : headers(response))
        if (h.id == 0x48 || h.id == 0x49)
            out += h.value;
    return out;
}

}  // namespace wire
