// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

// The phone's folders for what the installer copies.
namespace PhoneFolders {
inline const QByteArray Games = "brew/mod/java_ams/config/games/";
inline const QByteArray Applications = "brew/mod/java_ams/config/apps/";
inline const QByteArray Themes = "brew/mod/cmgr/pp/thm/usr/";
// Made one after the other before a theme is written; one that is there
// already does not stop the installation.
inline const QByteArray ThemeParent = "brew/mod/cmgr/pp/thm";
inline const QByteArray ThemeUser = "brew/mod/cmgr/pp/thm/usr";
}  // namespace PhoneFolders
