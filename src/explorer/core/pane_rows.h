// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

// What a row stands for. Commands go by this, never by the caption: a file
// may well be named "[data]".
enum class RowKind { Parent, Folder, File };

// One row of either file pane (computer or phone): the caption, the size text
// and the date text, exactly as the list shows them, and its kind. A folder
// is shown as "[" + name + "]".
struct PaneRow {
    QString name;
    QString size;
    QString date;
    RowKind kind = RowKind::File;

    // The entry's own name: a folder's without its brackets.
    QString entryName() const;
};

inline const QString ParentCaption = QStringLiteral("[..]");
// The size column of a folder row: two spaces, then <DIR>.
inline const QString DirSizeText = QStringLiteral("  <DIR>");

QString FolderCaption(const QString& name);
// The folder name inside a folder caption ("[x]" -> "x", "[[x]]" -> "[x]").
QString FolderNameOf(const QString& caption);

// Puts "[..]" first, then the folders, then the files, each group in the
// locale's order for names (punctuation before digits before letters).
void SortPaneRows(QList<PaneRow>& rows);
