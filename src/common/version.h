// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The version of this release, the same for every program of the package.
QString ProgramVersion();

// What --version prints: the program's name and version, then the copyright
// and licence notice.
QString VersionText(const QString& program);
