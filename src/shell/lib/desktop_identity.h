// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names the program's desktop entry, so that the task bar and the window
// manager match its windows with the application menu's entry. Call once,
// after the application object exists and before a window is shown.
void ShowAsInstalledDesktopProgram();

// Gives the program's windows the installed icon. Finding it reads the icon
// theme's index, some milliseconds and a megabyte: the window manager takes
// the icon as well once the window is up.
void UseInstalledIcon();
