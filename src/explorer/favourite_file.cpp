// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/favourite_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "common/whole_file_write.h"

#include <QSaveFile>

void FavouriteFile::Load() {
    records.clear();
    unreadable = false;
    loadProblem.clear();
    QFile file(filePath);
    // A missing file is a plain empty list that can later be written. A symbolic link whose target
    // is missing still counts as present, so it falls through to open, fails and is marked
    // unreadable rather than being replaced.
    if (!QFileInfo(filePath).exists() && !QFileInfo(filePath).isSymLink())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable = true;
        return;
    }
    // One byte more than the largest list tells a larger file, also one
    // whose size the file system does not know.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        unreadable = true;
        return;
    }
    const QString shown = QDir::toNativeSeparators(filePath);
    if (bytes.size() > MaxFileSize) {
        unreadable = true;
        loadProblem = QStringLiteral("Soubor oblíbených adresářů je příliš velký, nebyl načten: %1\n"
                                     "The favourite-folder file is too large (over %2 bytes) and was not read: %1")
                          .arg(shown, QString::number(MaxFileSize));
        return;
    }
    // A non-zero remainder is a partial last record. For example, three whole records plus 7 bytes
    // give partial = 7. The message is kept, but the whole records before it are still decoded and
    // used.
    if (const qsizetype partial = bytes.size() % FavouriteRecordLayout::RecordSize)
        loadProblem = QStringLiteral("Posledních %2 bajtů souboru oblíbených adresářů není celý záznam: %1\n"
                                     "The last %2 bytes of the favourite-folder file are no whole record "
                                     "and are not used: %1")
                          .arg(shown, QString::number(partial));
    records = DecodeFavouriteRecords(bytes);
}

bool FavouriteFile::Save() const {
    // An unreadable file is never written over. Saving still counts as done when the list stayed
    // empty, since then nothing is lost.
    if (unreadable)
        return records.isEmpty();
    // Creates the data folder on the first save.
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    QSaveFile file(filePath);
    if (!OpenWholeFileWrite(file))
        return false;
    const QByteArray bytes = EncodeFavouriteRecords(records);
    // A short write discards the temporary file, so the old file stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
