// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/obex_requests.h"

#include "common/chyba.h"
#include "obex/codec/utf16be.h"

namespace Obex {
namespace {

// The high bit marks a request's final packet: PUT 0x02 and PUT-final 0x82 differ only in it.
constexpr char OpConnect = char(0x80);
constexpr char OpGetFinal = char(0x83);
constexpr char OpPut = char(0x02);
constexpr char OpPutFinal = char(0x82);
constexpr char OpSetPath = char(0x85);

// A header id's two high bits give its form: 0x01 to 0x4C carry a 16-bit length, while 0xC3 and
// 0xCB carry a four-byte value with no length field.
constexpr char HeaderName = 0x01;
constexpr char HeaderType = 0x42;
constexpr char HeaderTime = 0x44;
constexpr char HeaderTarget = 0x46;
constexpr char HeaderBody = 0x48;
constexpr char HeaderEndOfBody = 0x49;
constexpr char HeaderAppParameters = 0x4C;
constexpr char HeaderLength = char(0xC3);
constexpr char HeaderConnectionId = char(0xCB);

constexpr char SetPathEnterOnly = 0x02;  // "do not create"
constexpr char SetPathMayCreate = 0x00;

const QByteArray ConnectionId = QByteArray::fromHex("633A119B");
// The phone's file service.
const QByteArray FileServiceTarget = QByteArray::fromHex("6B01CB31410611D49A770050DA3F471F");

// Only the low 16 bits go out, high byte first, so 0x1234 becomes 12 34; callers keep values
// within 0xFFFF, as appendHeader() does.
void appendU16(QByteArray& packet, qsizetype value) {
    packet += char((value >> 8) & 0xFF);
    packet += char(value & 0xFF);
}

void appendU32(QByteArray& packet, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        packet += char((value >> shift) & 0xFF);
}

// A header with a two-byte length that counts the id and the length bytes.
void appendHeader(QByteArray& packet, char id, const QByteArray& value) {
    // A 10-byte value gives the length 13, written 00 0D; a value over 65532 bytes cannot be
    // framed and throws.
    if (value.size() + 3 > 0xFFFF)
        throw Chyba(QStringLiteral("OBEX header too long (%1 bytes)").arg(value.size()));
    packet += id;
    appendU16(packet, value.size() + 3);
    packet += value;
}

void appendName(QByteArray& packet, const QString& name) {
    // The text ends with a 00 00 unit, so the name "a" becomes 01 00 07 00 61 00 00.
    appendHeader(packet, HeaderName, Utf16BeFromText(name) + QByteArray(2, '\0'));
}

QByteArray begin(char opcode) {
    QByteArray packet;
    packet += opcode;
    packet += QByteArray(2, '\0');  // length, written by finish()
    return packet;
}

QByteArray beginWithConnection(char opcode) {
    QByteArray packet = begin(opcode);
    packet += HeaderConnectionId;
    packet += ConnectionId;
    return packet;
}

// The length counts the whole packet, opcode and length bytes included: a 10-byte packet gets 00
// 0A at offsets 1 and 2.
QByteArray finish(QByteArray packet) {
    if (packet.size() > 0xFFFF)
        throw Chyba(QStringLiteral("OBEX request too long (%1 bytes)").arg(packet.size()));
    packet[1] = char((packet.size() >> 8) & 0xFF);
    packet[2] = char(packet.size() & 0xFF);
    return packet;
}

QByteArray setPath(const QString& name, char flags) {
    QByteArray packet = begin(OpSetPath);
    // SETPATH has a flags byte and a constants byte before its headers, so the Connection Id is
    // added here by hand instead of through beginWithConnection().
    packet += flags;
    packet += '\0';  // constants
    packet += HeaderConnectionId;
    packet += ConnectionId;
    appendName(packet, name);
    return finish(packet);
}

// One tag of an Application Parameters header: id, one length byte, value.
void appendTag(QByteArray& parameters, char tag, const QByteArray& value, const char* what) {
    // A 255-byte value is the largest its length byte can carry; the check throws before anything
    // is appended.
    if (value.size() > 0xFF)
        throw Chyba(QStringLiteral("%1 too long for the phone (%2 bytes, at most 255)")
                        .arg(QString::fromLatin1(what))
                        .arg(value.size()));
    parameters += tag;
    parameters += char(value.size());
    parameters += value;
}

void appendData(QByteArray& packet, const QByteArray& block, bool last) {
    appendHeader(packet, last ? HeaderEndOfBody : HeaderBody, block);
}

}  // namespace

QByteArray ConnectRequest() {
    QByteArray packet = begin(OpConnect);
    // Version, flags and the largest packet taken (16390, sent as 40 06) precede the Target
    // header; no Connection Id is sent.
    packet += char(0x10);  // OBEX 1.0
    packet += '\0';        // flags
    appendU16(packet, 16390);  // the largest packet we take
    appendHeader(packet, HeaderTarget, FileServiceTarget);
    return finish(packet);
}

QByteArray SetPathRequest(const QString& name) { return setPath(name, SetPathEnterOnly); }

QByteArray SetPathCreateRequest(const QString& name) { return setPath(name, SetPathMayCreate); }

QByteArray GetFolderListingRequest() {
    QByteArray packet = beginWithConnection(OpGetFinal);
    // The type is an ASCII byte sequence ending in a zero byte, unlike the UTF-16 Name header.
    appendHeader(packet, HeaderType, QByteArrayLiteral("x-obex/folder-listing") + '\0');
    return finish(packet);
}

QByteArray GetContinueRequest() { return finish(beginWithConnection(OpGetFinal)); }

std::optional<MemoryRoot> MemoryRootOf(const QStringList& phonePath) {
    const QString root = phonePath.value(0);
    if (root == QLatin1String("mmc"))
        return MemoryRoot::Mmc;
    if (root == QLatin1String("user"))
        return MemoryRoot::User;
    return std::nullopt;
}

QByteArray GetMemorySizeRequest(MemoryRoot root, MemoryFigure figure) {
    const QByteArray rootName =
        Utf16BeFromText(root == MemoryRoot::Mmc ? QStringLiteral("\\mmc") : QStringLiteral("\\user")) +
        QByteArray(2, '\0');
    QByteArray query;
    // The query is the figure byte, the name's octet count in one byte, then the name: for "\mmc"
    // that is 1 + 1 + 10 = 12 bytes, sent as tag 0x32 with length 12.
    query += char(figure);
    query += char(rootName.size());
    query += rootName;
    QByteArray parameters;
    appendTag(parameters, 0x32, query, "memory name");
    QByteArray packet = beginWithConnection(OpGetFinal);
    appendHeader(packet, HeaderAppParameters, parameters);
    return finish(packet);
}

QByteArray GetFileRequest(const QString& name) {
    QByteArray packet = beginWithConnection(OpGetFinal);
    appendName(packet, name);
    return finish(packet);
}

QByteArray PutFirstRequest(const QString& transferName, std::uint32_t fileSize, const QDateTime& modified,
                           const QByteArray& block, bool last) {
    // The format gives 15 characters for a four-digit year; an invalid time yields an empty
    // string, and any size other than 15 throws.
    const QByteArray time = modified.toLocalTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
    if (time.size() != 15)
        throw Chyba(QStringLiteral("File time cannot be sent to the phone: %1").arg(QString::fromLatin1(time)));
    QByteArray packet = beginWithConnection(last ? OpPutFinal : OpPut);
    appendName(packet, QLatin1Char('~') + transferName);
    // The Length header announces the whole file size while `block` holds only its first part; it
    // is a four-byte header with no length field.
    packet += HeaderLength;
    appendU32(packet, fileSize);
    appendHeader(packet, HeaderTime, time);
    // With `last` the block goes as End-of-Body in a final PUT, so a file that fits in one block
    // needs only this request.
    appendData(packet, block, last);
    return finish(packet);
}

QByteArray PutNextRequest(const QByteArray& block, bool last) {
    QByteArray packet = beginWithConnection(last ? OpPutFinal : OpPut);
    // Only the Connection Id and one data header: the name, size and time went out with the first
    // request.
    appendData(packet, block, last);
    return finish(packet);
}

QByteArray PutAttributesRequest(const QString& transferName) {
    QByteArray packet = beginWithConnection(OpPutFinal);
    appendName(packet, QLatin1Char('~') + transferName);
    QByteArray parameters;
    appendTag(parameters, 0x38, QByteArrayLiteral("\"RWD\"\"R\""), "attributes");
    appendHeader(packet, HeaderAppParameters, parameters);
    return finish(packet);
}

QByteArray PutMoveRequest(const QString& source, const QString& destination) {
    // Each path's length travels in one byte: 127 characters at most.
    for (const QString& path : {source, destination}) {
        // 0xFF / 2 is 127 UTF-16 units, which encode to 254 octets and so pass appendTag()'s
        // one-byte length check.
        if (path.size() > 0xFF / 2)
            throw Chyba(QStringLiteral("Phone path too long (at most 127 characters): %1").arg(path));
    }
    QByteArray parameters;
    // Three tags share one Application Parameters header; the command is ASCII and the paths are
    // UTF-16BE without a terminator.
    appendTag(parameters, 0x34, QByteArrayLiteral("move"), "command");
    appendTag(parameters, 0x35, Utf16BeFromText(source), "source path");
    appendTag(parameters, 0x36, Utf16BeFromText(destination), "destination path");
    QByteArray packet = beginWithConnection(OpPutFinal);
    appendHeader(packet, HeaderAppParameters, parameters);
    return finish(packet);
}

QByteArray PutDeleteRequest(const QString& name) {
    QByteArray packet = beginWithConnection(OpPutFinal);
    appendName(packet, name);
    return finish(packet);
}

QString MovePathPrefix(const QStringList& moPath) {
    // {"user", "a"} gives "/user/a/", and an empty list gives "/".
    QString path = QStringLiteral("/");
    for (const QString& component : moPath)
        path += component + QLatin1Char('/');
    return path;
}

}  // namespace Obex
