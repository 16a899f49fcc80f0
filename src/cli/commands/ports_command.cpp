// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin ports: the serial ports of this computer, to find the phone's.
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/terminal_output.h"

#include <QSerialPortInfo>

namespace {

// Takes no options and no positional arguments, so any extra word or option ends as a usage error
// before the ports are read.
int RunPorts(CliContext&, const QStringList& arguments) {
    ParseCommandArgs(arguments, {}, {}, 0, 0);
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        QString line = port.portName();
        // A port with an empty description falls back to its manufacturer; when both are empty the
        // line is the bare port name, with no trailing tab.
        const QString description = port.description().isEmpty() ? port.manufacturer() : port.description();
        if (!description.isEmpty())
            line += QLatin1Char('\t') + description;
        PrintResult(line);
    }
    return 0;
}

const CommandRegistration registration{
    {QStringLiteral("ports"), QString(), QStringLiteral("list the serial ports of this computer"), {}, RunPorts}};

}  // namespace
