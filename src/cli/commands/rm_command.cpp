// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin rm: deletes a phone file or folder.
#include "cli/commands/phone_file_session.h"
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/usage_error.h"

namespace {

int RunRm(CliContext& context, const QStringList& arguments) {
    const CommandArgs args = ParseCommandArgs(arguments, {}, {}, 1, 1);
    QStringList path = SplitPhonePath(args.positional[0]);
    // A path of one component is a memory root such as "mmc", which has no parent folder to delete
    // it from, so it is refused before any session is opened.
    if (path.size() < 2)
        throw UsageError(QStringLiteral("the phone's memories cannot be deleted"));
    PhoneFileSession session(context);
    // takeLast removes the entry's name from path, so "mmc/Pictures/a.jpg" opens "mmc/Pictures"
    // and deletes "a.jpg" from it.
    const DeleteRequest request{path.takeLast()};
    session.openPhoneFolder(path);
    return session.run([&] { session.transfers.DeletePhoneEntry(request); });
}

const CommandRegistration registration{
    {QStringLiteral("rm"), QStringLiteral("PHONE-PATH"), QStringLiteral("delete a phone file or folder"), {}, RunRm}};

}  // namespace
