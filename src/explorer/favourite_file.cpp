#include "explorer/favourite_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "common/whole_file_write.h"

#include <QSaveFile>

void FavouriteFile::Load() {
    records.clear();
    unreadable = false;
    QFile file(filePath);
    if (!QFileInfo(filePath).exists() && !QFileInfo(filePath).isSymLink())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        unreadable = true;
        return;
    }
    records = DecodeFavouriteRecords(bytes);
}

bool FavouriteFile::Save() const {
    if (unreadable)
        return records.isEmpty();
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    QSaveFile file(filePath);
    if (!OpenWholeFileWrite(file))
        return false;
    const QByteArray bytes = EncodeFavouriteRecords(records);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
