// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class SerialChannel;
class TerminalPrompt;

// What every command is handed: the line to use and the terminal.
struct CliContext {
    // The phone's main port: --port and --speed, or the stored settings.
    QString portName;
    int speed = 14400;
    // The installer port as stored in the settings.
    QString installPortName;
    int installSpeed = 0;

    TerminalPrompt& prompt;

    // Gives `channel` the port name and speed above.
    void applyTo(SerialChannel& channel) const;
};
