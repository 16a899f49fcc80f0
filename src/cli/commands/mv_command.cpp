// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin mv: renames a phone file or folder in its folder.
#include "cli/commands/phone_file_session.h"
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/usage_error.h"

namespace {

// Renames only within one folder: the last component of PHONE-PATH is the old name, and the rest
// names the folder that is opened.
int RunMv(CliContext& context, const QStringList& arguments) {
    const CommandArgs args = ParseCommandArgs(arguments, {}, {}, 2, 2);
    QStringList path = SplitPhonePath(args.positional[0]);
    const QString newName = args.positional[1];
    if (path.size() < 2)
        throw UsageError(QStringLiteral("the phone's memories cannot be renamed"));
    // NEW-NAME must be a single plain component. Empty names, "/" or "\\" anywhere, and "." or
    // ".." are all rejected before any session is opened.
    if (newName.isEmpty() || newName.contains(QLatin1Char('/')) || newName.contains(QLatin1Char('\\')) ||
        newName == QLatin1String(".") || newName == QLatin1String(".."))
        throw UsageError(QStringLiteral("NEW-NAME is a plain name in the same folder"));
    PhoneFileSession session(context);
    // takeLast runs while the request is built, so the path passed to openPhoneFolder below no
    // longer has the entry's name.
    const MoveRequest request{path.takeLast(), newName};
    session.openPhoneFolder(path);
    return session.run([&] { session.transfers.MovePhoneEntry(request); });
}

const CommandRegistration registration{{QStringLiteral("mv"), QStringLiteral("PHONE-PATH NEW-NAME"),
                                        QStringLiteral("rename a phone file or folder"), {}, RunMv}};

}  // namespace
