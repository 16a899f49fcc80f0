// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "simulator_options.h"

// The program's options: what --help prints and how the arguments become
// the phone's settings.
namespace phonesim {

QString helpText();
// Empty with `error` set for a bad argument; `help` is set for --help.
std::optional<SimulatorOptions> parseCommandLine(const QStringList& arguments, QString* error, bool* help);

}  // namespace phonesim
