#pragma once

// Names the program's desktop entry and gives its windows the installed icon,
// so that the task bar and the window manager show them as the application
// menu does. Call once, after the application object exists.
void ShowAsInstalledDesktopProgram();
