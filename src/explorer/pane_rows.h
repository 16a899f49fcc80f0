#pragma once
#include <QList>
#include <QString>

// One row of either file pane (computer or phone): the caption, the size text
// and the date text, exactly as the list shows them. Every command recognises
// a folder by its caption: "[" + name + "]".
struct PaneRow {
    QString name;
    QString size;
    QString date;
};

inline const QString ParentCaption = QStringLiteral("[..]");
// The size column of a folder row: two spaces, then <DIR>.
inline const QString DirSizeText = QStringLiteral("  <DIR>");

bool IsFolderCaption(const QString& caption);
QString FolderCaption(const QString& name);
// The folder name inside a folder caption ("[x]" -> "x", "[[x]]" -> "[x]").
QString FolderNameOf(const QString& caption);

// Puts "[..]" first, then the folders, then the files, each group in the
// locale's order for names (punctuation before digits before letters).
void SortPaneRows(QList<PaneRow>& rows);
