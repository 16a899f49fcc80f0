// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of this run.
struct StartOptions {
    std::optional<QString> port;  // main port name, instead of the stored one
    std::optional<int> speed;     // main port speed in Bd
    std::optional<QString> installPort;  // installer port for this run (the demo's)
    std::optional<QString> lang;  // "CZ", "EN" or "DE" for this run only, not stored
    bool connect = false;         // connect as soon as the window is shown
    bool demo = false;            // run against the simulated phone
    QString screenshotDir;        // save a picture of every tab there and quit
};

struct CommandLine {
    StartOptions options;
    // Set for --help and for a command line that cannot be used: print
    // `message` and end with `exitCode`.
    bool exitNow = false;
    int exitCode = 0;
    QString message;
};

// `arguments` as QCoreApplication::arguments() gives them, program name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// `arguments` without the options the windowing toolkit reads itself
// ("-platform offscreen", "-style=fusion", "-reverse", ...), so that the
// command line can be read before the application object exists: --help,
// --version and a refused option then need no display.
QStringList WithoutToolkitOptions(const QStringList& arguments);
