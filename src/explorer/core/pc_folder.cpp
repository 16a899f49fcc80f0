// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/core/pc_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

QString FormatEntryDate(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    // A modification time of exactly midnight shows only the date.
    if (local.time() == QTime(0, 0))
        return local.toString(QStringLiteral("dd.MM.yyyy"));
    return local.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString WithFinalSlash(const QString& path) {
    QString result = path;
    // Trailing slashes are trimmed, but never the single "/" of the root. "/a//" gives "/a/", "/"
    // stays "/", and "" gives "/".
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

bool IsVolumeRoot(const QString& folder) {
    // cleanPath drops the final slash, so "/mnt/x/" is compared as "/mnt/x" with the volume's
    // cleaned root path.
    const QString clean = QDir::cleanPath(folder);
    if (clean.isEmpty())
        return false;
    const QStorageInfo storage(clean);
    return storage.isValid() && QDir::cleanPath(storage.rootPath()) == clean;
}

QString ParentFolderOf(const QString& upPath) {
    QString base = upPath;
    if (base.endsWith(QLatin1String("/..")))
        base.chop(3);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
    // No slash, or one only at the start, means the parent is the root. "/a/.." trims to "/a" with
    // its slash at 0, which gives "/".
    if (slash <= 0)
        return QStringLiteral("/");
    return base.left(slash);
}

QList<PaneRow> ListComputerFolder(const QString& folder) {
    const QString path = WithFinalSlash(folder);
    QList<PaneRow> rows;
    const QFileInfo info(path);
    // A folder needs read and search permission to be listed; otherwise it gives no rows, not even
    // "[..]".
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return rows;
    QDir dir(path);
    if (!IsVolumeRoot(path)) {
        // The "[..]" row shows the parent folder's modification time.
        const QFileInfo parent(path + QLatin1String(".."));
        rows.append({ParentCaption, DirSizeText, FormatEntryDate(parent.lastModified()), RowKind::Parent});
    }
    // No QDir::Hidden: hidden entries are not shown; system entries are.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            rows.append({FolderCaption(entry.fileName()), DirSizeText, FormatEntryDate(entry.lastModified()),
                         RowKind::Folder});
        else
            rows.append({entry.fileName(), QString::number(entry.size()), FormatEntryDate(entry.lastModified()),
                         RowKind::File});
    }
    SortPaneRows(rows);
    return rows;
}
