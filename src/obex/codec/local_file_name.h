// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// A name the phone supplies (a row of its folder listing) becomes the name of
// a file on the computer. Only a plain name inside the chosen folder is taken:
// not empty, not "." or "..", and without "/", "\", NUL or control
// characters, any of which could lead outside the folder or to a file the
// user cannot handle. Returns why the name is refused, or an empty text.
QString LocalFileNameProblem(const QString& name);
