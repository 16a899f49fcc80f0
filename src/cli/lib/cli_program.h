// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStringList>

// Exit statuses of the `telvorin` program.
namespace CliExit {
constexpr int Success = 0;
constexpr int Failure = 1;  // the phone refused, the line was lost, ...
constexpr int Usage = 2;    // a command line that cannot be used
}  // namespace CliExit

// The whole program after the application object exists: reads the global
// options (the stored settings give their defaults), runs the command named
// next and turns every failure into one line on standard error.
// `arguments` as QCoreApplication::arguments() gives them, program name first.
int RunCli(const QStringList& arguments);

// The text of --help, listing every registered command.
QString CliHelpText(const QString& portName, int speed);
