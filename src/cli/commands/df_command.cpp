// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin df: free and total bytes of both phone memories.
#include "cli/commands/phone_file_session.h"
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/terminal_output.h"

namespace {

QString figure(const std::optional<std::uint32_t>& value) { return value ? QString::number(*value) : QStringLiteral("-"); }

int RunDf(CliContext& context, const QStringList& arguments) {
    ParseCommandArgs(arguments, {}, {}, 0, 0);
    PhoneFileSession session(context);
    session.openPhoneFolder({});
    const int status = session.readMemoryFigures();
    if (status != 0)
        return status;
    // In bytes, as the phone reports them; "-" for a memory it has not.
    PrintResult(QStringLiteral("memory\tfree\ttotal"));
    for (const MemoryFigureReply& memory : session.figures)
        PrintResult(QStringLiteral("%1\t%2\t%3").arg(memory.memory, figure(memory.freeBytes), figure(memory.total)));
    return 0;
}

const CommandRegistration registration{
    {QStringLiteral("df"), QString(),
     QStringLiteral("free and total bytes of both phone memories"), {}, RunDf}};

}  // namespace
