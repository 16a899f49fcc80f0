// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The favourite-folder files: consecutive 307-byte records, no header.
//   0   1    name length n (0 to 50)
//   1   50   name, n bytes in Windows-1250, the rest unused
//   51  1    path length m (0 to 255)
//   52  255  path, m bytes in Windows-1250, the rest unused
namespace FavouriteRecordLayout {
constexpr int RecordSize = 307;
constexpr int NameSize = 50;
constexpr int PathSize = 255;
}  // namespace FavouriteRecordLayout

struct FavouriteRecord {
    QString name;
    QString path;
    bool operator==(const FavouriteRecord&) const = default;
};

// The records as the file holds them: names cut to 50 bytes, paths to 255,
// unused bytes zero.
QByteArray EncodeFavouriteRecords(const QList<FavouriteRecord>& records);

// Every whole record of `bytes`; a partial last record is not used, and a
// length byte larger than its field is taken as the whole field.
QList<FavouriteRecord> DecodeFavouriteRecords(const QByteArray& bytes);

// A favourite as it will read back: the name cut to its field.
FavouriteRecord StoredFavourite(const QString& name, const QString& path);

// True when `path` is stored whole: every character in the code page and at
// most 255 bytes. A cut computer path could name another folder.
bool PathFitsFavourite(const QString& path);

// A phone folder as a favourite path: each component followed by "\".
QString PhoneFavouritePath(const QStringList& components);
// And back: split at each "\", text after the last "\" dropped.
QStringList PhoneFavouriteComponents(const QString& path);
