// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/desktop_identity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace {
// The name of the desktop entry and of the icon in the hicolor theme.
const QString applicationId = QStringLiteral("org.telvorin.Controller");
}  // namespace

void ShowAsInstalledDesktopProgram() { QGuiApplication::setDesktopFileName(applicationId); }

void UseInstalledIcon() {
    QIcon icon = QIcon::fromTheme(applicationId);
    if (icon.isNull()) {
        // Installed in a prefix the desktop does not search (or on a system
        // without the hicolor theme's index): the renderings of our own tree,
        // <prefix>/bin beside <prefix>/share/icons.
        const QString hicolor = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor/");
        for (const int size : {48, 128, 256}) {
            const QString file = hicolor + QStringLiteral("%1x%1/apps/").arg(size) + applicationId + QStringLiteral(".png");
            if (QFileInfo::exists(file))
                icon.addFile(QDir::cleanPath(file), QSize(size, size));
        }
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}
