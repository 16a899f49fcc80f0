// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// The computer side of the pane commands without any widget: joining paths,
// checking names the user types, and removing, renaming and creating entries.
// Nothing here follows a symbolic link inside a tree: a link is an entry of
// its own, removed as such, and what it points to is never touched.

// `name` inside `folder`, with exactly one "/" between them whether or not
// `folder` ends with one.
QString JoinPath(const QString& folder, const QString& name);

// A name the user may give a new or renamed entry: not empty, not "." or
// "..", no "/" and no NUL.
bool IsAcceptableEntryName(const QString& name);

// True when something (a dangling symbolic link included) has this path.
bool EntryExists(const QString& path);

// Removes a file, a symbolic link (never its target) or a whole folder tree
// depth first, hidden entries included. Returns the paths that could not be
// removed; empty when everything went.
QStringList RemoveEntry(const QString& path);

enum class RenameOutcome { Done, BadName, Exists, Failed };
// Renames `folder`/`oldName` to `folder`/`newName`; never replaces an
// existing entry.
RenameOutcome RenameEntry(const QString& folder, const QString& oldName, const QString& newName);

// Creates `folder`/`name`; false when the name is not acceptable, something
// of that name exists or the folder cannot be made.
bool CreateFolder(const QString& folder, const QString& name);

// What a computer folder holds for a copy to the phone: its regular files
// and real subfolders. Symbolic links and special files (sockets, pipes,
// devices) are not copied; their names are collected for a note to the user.
struct FolderContents {
    QStringList folders;
    QStringList files;
    QStringList skipped;
};
FolderContents ReadFolderForCopy(const QString& folder);
