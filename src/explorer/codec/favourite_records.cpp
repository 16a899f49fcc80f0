// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/codec/favourite_records.h"

#include "common/code_page.h"

#include <algorithm>

using namespace FavouriteRecordLayout;

namespace {

// Byte 0 holds the name's length, so the name starts at 1; the path length is at 51 and the path
// at 52, and 52 + 255 equals the 307-byte record.
constexpr int NameOffset = 1;
constexpr int PathLengthOffset = NameOffset + NameSize;
constexpr int PathOffset = PathLengthOffset + 1;
static_assert(PathOffset + PathSize == RecordSize);

// Cut after encoding, so the limit counts bytes; every encoded character is one byte, so a cut
// never splits a character.
QByteArray CutBytes(const QString& text, int size) { return EncodeWindows1250(text).left(size); }

// A length byte as the file has it, never more than its field holds.
int FieldLength(const QByteArray& bytes, qsizetype at, int fieldSize) {
    // Read as unsigned so that bytes above 127 do not turn negative; a name length byte of 200
    // reads as 50.
    return std::min<int>(static_cast<unsigned char>(bytes[at]), fieldSize);
}

}  // namespace

QByteArray EncodeFavouriteRecords(const QList<FavouriteRecord>& records) {
    QByteArray out;
    out.reserve(records.size() * RecordSize);
    for (const FavouriteRecord& record : records) {
        // Zero-filled, so the bytes after each field's text stay zero.
        QByteArray one(RecordSize, '\0');
        const QByteArray name = CutBytes(record.name, NameSize);
        const QByteArray path = CutBytes(record.path, PathSize);
        // The length is at most 50 here and 255 for the path, so it always fits its byte.
        one[0] = static_cast<char>(name.size());
        one.replace(NameOffset, name.size(), name);
        one[PathLengthOffset] = static_cast<char>(path.size());
        one.replace(PathOffset, path.size(), path);
        out += one;
    }
    return out;
}

QList<FavouriteRecord> DecodeFavouriteRecords(const QByteArray& bytes) {
    QList<FavouriteRecord> records;
    // Stops when fewer than 307 bytes remain: 700 bytes give 2 records (614 bytes), and the last
    // 86 are dropped.
    for (qsizetype at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
        const int nameLength = FieldLength(bytes, at, NameSize);
        const int pathLength = FieldLength(bytes, at + PathLengthOffset, PathSize);
        records.append({DecodeWindows1250(bytes.mid(at + NameOffset, nameLength)),
                        DecodeWindows1250(bytes.mid(at + PathOffset, pathLength))});
    }
    return records;
}

FavouriteRecord StoredFavourite(const QString& name, const QString& path) {
    // A round trip through the byte form gives what a later read returns: the name cut to 50
    // bytes, and characters missing from the code page turned into "?".
    return DecodeFavouriteRecords(EncodeFavouriteRecords({{name, path}})).first();
}

bool PathFitsFavourite(const QString& path) {
    bool lossless = false;
    // `lossless` is false once any character became "?"; a path of 256 characters, each of one
    // byte, is also refused by the size check.
    const QByteArray bytes = EncodeWindows1250(path, &lossless);
    return lossless && bytes.size() <= PathSize;
}

QString PhoneFavouritePath(const QStringList& components) {
    QString path;
    for (const QString& component : components)
        path += component + QLatin1Char('\\');
    return path;
}

QStringList PhoneFavouriteComponents(const QString& path) {
    QStringList components = path.split(QLatin1Char('\\'));
    // "A\B\" splits into "A", "B" and "", and the last is dropped; "A\B" gives only "A", and an
    // empty path gives an empty list.
    components.removeLast();  // what follows the last "\" (empty when it ends with one)
    return components;
}
