// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin mkdir: creates a phone folder.
#include "cli/commands/phone_file_session.h"
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/usage_error.h"

namespace {

// The last path component is the name of the new folder; the components before it name the folder
// that is opened to hold it.
int RunMkdir(CliContext& context, const QStringList& arguments) {
    const CommandArgs args = ParseCommandArgs(arguments, {}, {}, 1, 1);
    QStringList path = SplitPhonePath(args.positional[0]);
    // A single component would be a top-level memory, which cannot be created: "mmc" alone is
    // rejected, while "mmc/Games" creates Games in mmc.
    if (path.size() < 2)
        throw UsageError(QStringLiteral("a folder is created inside a memory (mmc/... or user/...)"));
    const NewFolderRequest request{path.takeLast()};
    PhoneFileSession session(context);
    session.openPhoneFolder(path);
    return session.run([&] { session.transfers.CreatePhoneFolder(request); });
}

const CommandRegistration registration{
    {QStringLiteral("mkdir"), QStringLiteral("PHONE-PATH"), QStringLiteral("create a phone folder"), {}, RunMkdir}};

}  // namespace
