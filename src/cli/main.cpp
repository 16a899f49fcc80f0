// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/cli_program.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    // Must exist before RunCli, because arguments() and the language file search through
    // applicationDirPath() need the application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Telvorin Controller"));
    QCoreApplication::setApplicationName(QStringLiteral("Telvorin Controller"));
    // RunCli's result becomes the process exit status.
    return RunCli(QCoreApplication::arguments());
}
