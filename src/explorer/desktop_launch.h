// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// Handing a computer file to the desktop: opening it with the program the
// desktop associates with it, and editing it in the desktop's plain-text
// editor. Programs are started directly with the path as an argument of its
// own, never through a shell, so no character of a file name can become a
// command.

// Opens `path` with its associated program; false when the desktop has none.
bool OpenWithDesktop(const QString& path);

// The command that edits `path`: the desktop's default application for
// plain text (its entry's Exec line, with the file put in place of its field
// code), else $VISUAL, else $EDITOR. Empty when none is known.
QStringList TextEditorCommand(const QString& path);

// The Exec line of a desktop entry turned into a program and its arguments,
// with `path` in place of %f, %F, %u or %U (added at the end when the line
// has none); other field codes are dropped. Empty for an unusable line.
QStringList DesktopExecCommand(const QString& exec, const QString& path);

// Starts the editor on `path`, detached; false when none could be started.
bool StartTextEditor(const QString& path);
