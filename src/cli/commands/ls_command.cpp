// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin ls: the entries of a phone folder, one a line.
#include "cli/commands/phone_file_session.h"
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/terminal_output.h"
#include "obex/codec/folder_listing.h"

namespace {

int RunLs(CliContext& context, const QStringList& arguments) {
    const CommandArgs args = ParseCommandArgs(arguments, {}, {}, 0, 1);
    PhoneFileSession session(context);
    // No path: the phone's top level, its memories.
    const QString path = args.positional.value(0);
    session.openPhoneFolder(path.isEmpty() || path == QLatin1String("/") ? QStringList() : SplitPhonePath(path));
    const int status = session.listFolder();
    if (status != 0)
        return status;
    for (const ListingRow& row : ParseFolderListing(session.listing)) {
        // Folders end with "/", files carry their size; then the date.
        const QString name = row.isFolder ? row.caption.mid(1, row.caption.size() - 2) + QLatin1Char('/') : row.caption;
        PrintResult(QStringLiteral("%1\t%2\t%3").arg(name, row.isFolder ? QString() : row.size, row.date));
    }
    return 0;
}

const CommandRegistration registration{{QStringLiteral("ls"), QStringLiteral("[PHONE-PATH]"),
                                        QStringLiteral("list a phone folder: name (folders end with /), size, date"),
                                        {},
                                        RunLs}};

}  // namespace
