// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Requests built by hand from the IrOBEX encoding (and the packets the
// program is documented to send), and a reader for the headers of the
// phone's responses. Independent of the phone's own code.
namespace wire {

QByteArray hex(const char* text);  // "83 00 08 ..." to bytes

QByteArray packet(quint8 opcode, const QByteArray& rest);  // adds the length
QByteArray unicode(quint8 id, const QString& text, bool terminator = true);
QByteArray bytes(quint8 id, const QByteArray& value);
QByteArray quad(quint8 id, quint32 value);
QByteArray utf16(const QString& text);  // UTF-16BE, no terminator

extern const QByteArray ConnectionId;  // CB 63 3A 11 9B

QByteArray connect(quint16 maxPacket = 0x4006);
QByteArray setPath(const QString& name, quint8 flags = 0x02);
QByteArray getListing();
QByteArray getContinue();
QByteArray getFile(const QString& name);
QByteArray memoryQuery(const QString& memory, quint8 code);
QByteArray putFirst(const QString& name, const QByteArray& data, qsizetype blockSize, bool* whole);
QByteArray putNext(const QByteArray& block, bool last);
QByteArray putAttributes(const QString& name);
QByteArray putDelete(const QString& name);
QByteArray putMove(const QString& source, const QString& destination);

struct Header {
    quint8 id;
    QByteArray value;
};
// Headers of a response packet after `skip` bytes of fixed fields.
QList<Header> headers(const QByteArray& response, int skip = 0);
QByteArray body(const QByteArray& response);  // Body and End-of-Body values
quint16 length(const QByteArray& response);

}  // namespace wire
