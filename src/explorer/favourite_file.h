#pragma once
#include "explorer/codec/favourite_records.h"

#include <QList>
#include <QString>

// One pane's favourite folders and the file that keeps them between runs.
class FavouriteFile {
public:
    explicit FavouriteFile(const QString& path) : filePath(path) {}

    const QString& path() const { return filePath; }

    // Reads the file on its own: a missing file gives an empty list; a file
    // that exists but cannot be read gives an empty list too and is never
    // written over, so that nothing in it is lost.
    void Load();
    // Writes every record through a temporary file that replaces the old one
    // only once it is whole. False when that failed, or when favourites were
    // added to a list whose file could not be read (they cannot be kept).
    bool Save() const;

    QList<FavouriteRecord> records;

private:
    QString filePath;
    bool unreadable = false;
};
