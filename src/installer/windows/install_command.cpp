// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/install_command.h"

#include "installer/descriptor_file.h"
#include "installer/windows/install_form.h"

// The window receives the full path and the other file of the pair, which need not exist yet. For
// example, "/games/" with "snake.jar" gives "/games/snake.jar" and "/games/snake.jad". Any other
// extension returns false without showing a window.
bool InstalovatClick(QWidget* parent, const QString& pcPath, const QString& name, const QString& installPortName,
                     int installBaudRate) {
    const QString path = pcPath + name;
    TForm9 form(parent);
    if (name.endsWith(QLatin1String(".jad"))) {
        form.jadPath = path;
        form.jarPath = ArchivePathOf(path);
    } else if (name.endsWith(QLatin1String(".jar"))) {
        form.jarPath = path;
        form.jadPath = DescriptorPathOf(path);
    } else if (name.endsWith(QLatin1String(".sdt"))) {
        form.themePath = path;
    } else {
        return false;
    }
    form.SetInstallPort(installPortName, installBaudRate);
    // exec returns only when the window closes; its result is not used here.
    form.exec();
    return true;
}
