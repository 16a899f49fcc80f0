// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QWidget;

// The computer pane's "Instalovat": the selected file `name` in the folder
// `pcPath` (ending with "/") opens the installer window when it ends in
// ".jad" or ".jar" (Java, with the other file of the pair beside it) or
// ".sdt" (theme); the extension is compared exactly. True when the window
// was shown, so the caller lists the folder again (a descriptor may have
// been made there).
bool InstalovatClick(QWidget* parent, const QString& pcPath, const QString& name, const QString& installPortName,
                     int installBaudRate);
