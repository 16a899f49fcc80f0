// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/core/pane_rows.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The computer side of the file explorer without any widget: which rows a
// folder gives and how computer paths move up and down. Folders are kept as
// full paths with "/" as separator, ending with "/" once listed.

// dd.mm.yyyy hh:mm:ss in local time; a time of exactly midnight is the date
// alone.
QString FormatEntryDate(const QDateTime& time);

// True when `folder` is the root of a mounted volume (the counterpart of a
// drive root: no parent row, no way up).
bool IsVolumeRoot(const QString& folder);

// The rows of `folder`, sorted: "[..]" first (not at a volume root), folders
// as "[name]" with "  <DIR>", files with their size in plain digits; hidden
// entries are left out. A folder that cannot be read gives no rows.
QList<PaneRow> ListComputerFolder(const QString& folder);

// The parent of the folder named by `upPath` (which ends with "/.."), without
// a final "/" unless it is "/" itself: "/a/b/.." -> "/a", "/a/.." -> "/".
QString ParentFolderOf(const QString& upPath);

// `path` with exactly one final "/".
QString WithFinalSlash(const QString& path);
