// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer_line.h"

#include <QFileInfo>
#include <QSaveFile>

#include "phone_storage.h"

namespace phonesim {

namespace {

// MakeFolder and Write are sub-command bytes of FileCommand. GoOffline and Restart are sub-command
// bytes of ModeCommand.
constexpr quint8 MakeFolder = 0x00;
constexpr quint8 Write = 0x05;
constexpr quint8 FileCommand = 0x59;
constexpr quint8 ModeCommand = 0x29;
constexpr quint8 GoOffline = 0x01;
constexpr quint8 Restart = 0x02;
// A rejection reply starts with one of these two bytes instead of the command byte.
constexpr quint8 BadCommand = 0x13;
constexpr quint8 BadParameters = 0x14;

// Status codes of the phone's file system, errno values.
constexpr quint8 Done = 0x00;
constexpr quint8 NoEntry = 0x02;
constexpr quint8 Denied = 0x0D;
constexpr quint8 Exists = 0x11;
constexpr quint8 Invalid = 0x16;

QByteArray bytes(std::initializer_list<quint8> values) {
    QByteArray out;
    for (const quint8 v : values)
        out.append(char(v));
    return out;
}

// A rejection carries the code and at most the first 16 bytes received. A 40-byte request, for
// example, is answered with 17 bytes.
QByteArray rejected(quint8 code, const QByteArray& received) {
    return bytes({code}) + received.left(16);
}

}  // namespace

InstallerLine::InstallerLine(PhoneStorage& storage) : storage(storage) {}

void InstallerLine::receive(const QByteArray& data, ReplySink& sink, Clock::time_point) {
    // Each decoded frame gets at most one reply frame. A frame with a bad FCS or a wrong length is
    // answered with BadCommand and its raw bytes, and an empty answer sends nothing.
    for (const installer::Frame& frame : decoder.feed(data)) {
        const QByteArray answer = frame.status == installer::Frame::Status::Good
                                      ? handle(frame.payload)
                                      : rejected(BadCommand, frame.payload);
        if (!answer.isEmpty())
            sink.reply(installer::encodeFrame(answer));
    }
}

void InstallerLine::setSilentAfterGoOffline(bool silent) {
    silentAfterGoOffline = silent;
    // Only switching it off clears wentSilent. Switching it on silences the phone at the next
    // go-offline, not right away.
    if (!silent)
        wentSilent = false;
}

QByteArray InstallerLine::handle(const QByteArray& request) {
    // While silent, every request is ignored, restart included.
    if (wentSilent)
        return {};
    if (request.size() < 3)
        return rejected(BadCommand, request);
    const quint8 command = quint8(request[0]);
    const quint8 sub = quint8(request[1]);
    if (command == ModeCommand && sub == GoOffline) {
        if (silentAfterGoOffline) {
            wentSilent = true;
            return {};
        }
        return bytes({ModeCommand, GoOffline, 0x00});
    }
    if (command == ModeCommand && sub == Restart) {
        // Dropping the upload means any later write block with a nonzero sequence is answered
        // Invalid.
        upload.reset();  // the phone restarts and says nothing
        ++restartCount;
        return {};
    }
    if (command == FileCommand && sub == MakeFolder)
        return makeFolder(request);
    if (command == FileCommand && sub == Write)
        return quint8(request[2]) == 0 ? writeFirst(request) : writeNext(request);
    // Unknown sub-commands of the two known commands get BadParameters; any other command gets
    // BadCommand.
    return rejected(command == FileCommand || command == ModeCommand ? BadParameters : BadCommand, request);
}

std::optional<QStringList> InstallerLine::parsePath(const QByteArray& text) const {
    QString path = QString::fromUtf8(text);
    // All leading slashes and one trailing slash are stripped, so "/apps/x/" gives the components
    // "apps" and "x".
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty())
        return std::nullopt;
    const QStringList components = path.split(u'/');
    for (const QString& component : components)
        if (PhoneStorage::checkName(component) != NameCheck::Ok)
            return std::nullopt;
    return components;
}

QByteArray InstallerLine::makeFolder(const QByteArray& request) {
    // 59 00 L path 00: the length must match the path before its terminator.
    const auto reply = [](quint8 status) { return bytes({FileCommand, MakeFolder, status}); };
    // The shortest request that can pass is 59 00 L, one path byte and the terminator, which is
    // five bytes.
    if (request.size() < 5 || request.back() != '\0')
        return reply(Invalid);
    const QByteArray path = request.mid(3, request.size() - 4);
    // For example, 59 00 03 'a' '/' 'b' 00 has the path "a/b", whose length 3 matches L. Because L
    // is a single byte, a path longer than 255 bytes never matches.
    if (path.contains('\0') || quint8(request[2]) != path.size())
        return reply(Invalid);
    const std::optional<QStringList> components = parsePath(path);
    if (!components)
        return reply(Denied);
    switch (storage.makeFolder(*components)) {
    case StorageOutcome::Done: return reply(Done);
    case StorageOutcome::Exists: return reply(Exists);
    case StorageOutcome::NoParent: return reply(NoEntry);
    default: return reply(Denied);  // outside the folder, or refused by the host
    }
}

QByteArray InstallerLine::writeReply(quint8 status, int sequence) {
    return bytes({FileCommand, Write, status, quint8(sequence)});
}

QByteArray InstallerLine::writeFirst(const QByteArray& request) {
    // 59 05 00, two flag bytes, size (4, little-endian), FF 00 01, name
    // length (2, high byte first), name with its 00, 00 01, data.
    upload.reset();
    if (request.size() < 14)
        return writeReply(Invalid, 0);
    // The size is read from bytes 5 to 8, least significant first, so 00 10 00 00 gives 4096. The
    // flag bytes and bytes 9 to 11 are not checked.
    const qint64 size = qint64(quint8(request[5])) | (qint64(quint8(request[6])) << 8) |
                        (qint64(quint8(request[7])) << 16) | (qint64(quint8(request[8])) << 24);
    const int nameLength = (quint8(request[12]) << 8) | quint8(request[13]);
    // The name length includes the name's 00, and two bytes follow the name before the data. A
    // nameLength of 6 ("a.bin" and 00) puts the data at 14 + 6 + 2 = 22.
    const qsizetype dataAt = 14 + nameLength + 2;
    if (nameLength < 2 || dataAt > request.size() || request[14 + nameLength - 1] != '\0')
        return writeReply(Invalid, 0);
    const QByteArray name = request.mid(14, nameLength - 1);
    const std::optional<QStringList> components = name.contains('\0') ? std::nullopt : parsePath(name);
    if (!components)
        return writeReply(Denied, 0);
    const QString host = storage.hostPath(*components);
    // An empty host path or an existing folder is Denied. A missing parent folder is NoEntry.
    if (host.isEmpty() || QFileInfo(host).isDir())
        return writeReply(Denied, 0);
    if (!QFileInfo(QFileInfo(host).absolutePath()).isDir())
        return writeReply(NoEntry, 0);
    const QByteArray data = request.mid(dataAt);
    // The first block may not exceed the declared size. If it holds all of it, the file is stored
    // at once.
    if (data.size() > size)
        return writeReply(Invalid, 0);
    upload = Upload{host, data, size, 0, false};
    return storeIfComplete(0);
}

QByteArray InstallerLine::writeNext(const QByteArray& request) {
    // 59 05 sequence more length (2, little-endian) data
    const int sequence = quint8(request[2]);
    if (request.size() < 6)
        return writeReply(Invalid, sequence);
    const int length = quint8(request[4]) | (quint8(request[5]) << 8);
    const bool more = request[3] != 0;
    const QByteArray data = request.mid(6);
    // A block with no upload under way, or whose length field differs from the bytes it carries,
    // ends any upload.
    if (!upload || data.size() != length) {
        upload.reset();
        return writeReply(Invalid, sequence);
    }
    // Sequence 0 is used only by the first block, so after 255 the numbers wrap to 1.
    const int expected = upload->sequence == 255 ? 1 : upload->sequence + 1;
    // After the file is stored, only empty blocks pass. Data beyond the declared size also ends
    // the upload.
    if (sequence != expected || (upload->complete && length > 0) ||
        upload->data.size() + data.size() > upload->size) {
        upload.reset();
        return writeReply(Invalid, sequence);
    }
    upload->sequence = sequence;
    upload->data += data;
    // A block with its more byte at zero must bring the data to the full size.
    if (!more && upload->data.size() < upload->size) {
        upload.reset();  // the sender says it is done, but the file is short
        return writeReply(Invalid, sequence);
    }
    return storeIfComplete(sequence);
}

QByteArray InstallerLine::storeIfComplete(int sequence) {
    // Until the declared size has arrived, each block is acknowledged Done without writing
    // anything.
    if (upload->complete || upload->data.size() < upload->size)
        return writeReply(Done, sequence);
    // Written whole or not at all: no half file under its own name.
    QSaveFile file(upload->hostPath);
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // any earlier file untouched.
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(upload->data) == upload->data.size() &&
                       file.commit();
    upload->complete = true;
    upload->data.clear();
    // The zero bytes keep the size checks in writeNext working. Any later block with data goes
    // over the size and is refused, while empty trailing blocks get Done. For a 10-byte file, a
    // final empty block sees 10 bytes, not fewer, and is acknowledged.
    upload->data.resize(upload->size, '\0');  // keeps the count for trailing empty blocks
    if (!saved) {
        // A failed store ends the upload, so further blocks are answered Invalid.
        upload.reset();
        return writeReply(Denied, sequence);
    }
    return writeReply(Done, sequence);
}

}  // namespace phonesim
