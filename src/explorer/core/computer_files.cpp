// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/core/computer_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// ("", "x") gives "x"; ("/a/", "x") and ("/a", "x") both give "/a/x".
QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool IsAcceptableEntryName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool EntryExists(const QString& path) {
    const QFileInfo info(path);
    // exists() follows the link, so a dangling link reads false there; isSymLink() still counts
    // it.
    return info.exists() || info.isSymLink();
}

namespace {

void RemoveInto(const QString& path, QStringList& failed) {
    const QFileInfo info(path);
    // A link, even one to a folder, is removed with QFile::remove and its target is left alone.
    // Anything else that is not a folder is removed the same way.
    if (info.isSymLink() || !info.isDir()) {
        if (!QFile::remove(path))
            failed << path;
        return;
    }
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Children go first because rmdir removes only an empty folder. A child that fails leaves the
    // folder non-empty, so the folder's path is added as well.
    for (const QFileInfo& entry : entries)
        RemoveInto(entry.filePath(), failed);
    if (!QDir().rmdir(path))
        failed << path;
}

}  // namespace

QStringList RemoveEntry(const QString& path) {
    QStringList failed;
    // A path with nothing at it is reported as not removed.
    if (!EntryExists(path))
        return failed << path;
    RemoveInto(path, failed);
    return failed;
}

RenameOutcome RenameEntry(const QString& folder, const QString& oldName, const QString& newName) {
    if (!IsAcceptableEntryName(newName))
        return RenameOutcome::BadName;
    // An unchanged name succeeds without touching the file system.
    if (newName == oldName)
        return RenameOutcome::Done;
    const QString target = JoinPath(folder, newName);
    // A name differing only in case is the same entry on a file system that
    // ignores case; elsewhere it is a different one and must not exist.
    const bool sameEntry = newName.compare(oldName, Qt::CaseInsensitive) == 0 &&
                           QFileInfo(target).canonicalFilePath() ==
                               QFileInfo(JoinPath(folder, oldName)).canonicalFilePath();
    // For "a.txt" to "A.txt" on a file system that ignores case, both names resolve to one
    // canonical path, so the existing target is allowed.
    if (EntryExists(target) && !sameEntry)
        return RenameOutcome::Exists;
    // rename() would silently replace a file or an empty folder of the new
    // name; the check above keeps that from happening.
    if (!QDir(folder).rename(oldName, newName))
        return RenameOutcome::Failed;
    return RenameOutcome::Done;
}

bool CreateFolder(const QString& folder, const QString& name) {
    if (!IsAcceptableEntryName(name))
        return false;
    const QString path = JoinPath(folder, name);
    if (EntryExists(path))
        return false;
    // mkdir makes a single level; a missing parent folder makes it fail.
    return QDir().mkdir(path);
}

FolderContents ReadFolderForCopy(const QString& folder) {
    FolderContents contents;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Links are tested first because isDir() and isFile() follow them. The entries arrive
        // ordered by name.
        if (entry.isSymLink())
            contents.skipped << entry.fileName();
        else if (entry.isDir())
            contents.folders << entry.fileName();
        else if (entry.isFile())
            contents.files << entry.fileName();
        else
            contents.skipped << entry.fileName();
    }
    return contents;
}
