// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/codec/favourite_records.h"

#include <QList>
#include <QString>

// One pane's favourite folders and the file that keeps them between runs.
class FavouriteFile {
public:
    // The longest list read: far more than a menu can show. A larger file
    // is no favourite file of ours; it is not read into memory.
    static constexpr int MaxRecords = 1000;
    static constexpr qint64 MaxFileSize = qint64(MaxRecords) * FavouriteRecordLayout::RecordSize;

    explicit FavouriteFile(const QString& path) : filePath(path) {}

    const QString& path() const { return filePath; }

    // Reads the file on its own: a missing file gives an empty list; a file
    // that exists but cannot be read, or is larger than MaxFileSize, gives an
    // empty list too and is never written over, so that nothing in it is
    // lost. A partial last record is not used.
    void Load();
    // What the user should hear of the last Load (a file too large, a
    // partial last record); empty when there is nothing to say.
    const QString& problem() const { return loadProblem; }
    // Writes every record through a temporary file that replaces the old one
    // only once it is whole. False when that failed, or when favourites were
    // added to a list whose file could not be read (they cannot be kept).
    bool Save() const;

    QList<FavouriteRecord> records;

private:
    QString filePath;
    bool unreadable = false;
    QString loadProblem;
};
