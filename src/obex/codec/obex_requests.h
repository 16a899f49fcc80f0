// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The requests the program sends to the phone's file service, byte for byte.
// Lengths are big-endian 16-bit values; names go on the line as UTF-16BE with
// a 00 00 terminator. Every request after CONNECT carries the same Connection
// Id: the phone accepts it, so its CONNECT response is never read for one.
// A request that cannot be encoded (a name too long for its length field)
// throws Chyba rather than produce a corrupt packet.
namespace Obex {

constexpr int MaxDataBlock = 4096;  // file bytes in one PUT request

QByteArray ConnectRequest();
// Enters the folder `name` of the current folder.
QByteArray SetPathRequest(const QString& name);
// Creates the folder `name` when it is missing, and enters it.
QByteArray SetPathCreateRequest(const QString& name);
// The listing of the current folder (the phone answers in several parts).
QByteArray GetFolderListingRequest();
// The next part of a GET the phone answered with "continue".
QByteArray GetContinueRequest();

enum class MemoryRoot { Mmc, User };
// The memory a phone folder lies in, told by the folder path's first
// component ("mmc" or "user"); nothing at the top level or under another name.
std::optional<MemoryRoot> MemoryRootOf(const QStringList& phonePath);
enum class MemoryFigure : std::uint8_t { Second = 0x01, FreeBytes = 0x02 };
QByteArray GetMemorySizeRequest(MemoryRoot root, MemoryFigure figure);

QByteArray GetFileRequest(const QString& name);

// The first packet of an upload. The file is written under "~" +
// `transferName` (the file name and ".tmp"); `last` when `block` reaches the
// end of the file. `modified` goes out as local time YYYYMMDDTHHMMSS.
QByteArray PutFirstRequest(const QString& transferName, std::uint32_t fileSize, const QDateTime& modified,
                           const QByteArray& block, bool last);
QByteArray PutNextRequest(const QByteArray& block, bool last);
// Gives the uploaded "~" + `transferName` its read-write-delete attributes.
QByteArray PutAttributesRequest(const QString& transferName);
// Moves or renames `source` to `destination`, both full phone paths
// ("/user/a"); each path is limited to 127 characters by its one-byte length.
QByteArray PutMoveRequest(const QString& source, const QString& destination);
// A PUT with a name and no body deletes the named entry of the current folder.
QByteArray PutDeleteRequest(const QString& name);

// "/" followed by every component of the phone path, each followed by "/".
QString MovePathPrefix(const QStringList& moPath);

}  // namespace Obex
