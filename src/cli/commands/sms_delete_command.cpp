// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin sms delete: messages out of the phone's store, by index.
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/usage_error.h"
#include "sms_session.h"

namespace {

int RunSmsDelete(CliContext& context, const QStringList& arguments) {
    // One to 255 positional words, each holding one or more indexes.
    const CommandArgs args = ParseCommandArgs(arguments, {}, {}, 1, 255);
    QList<int> indexes;
    for (const QString& word : args.positional) {
        // "3,4" as the list shows the parts of one message.
        for (const QString& piece : word.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int index = piece.trimmed().toInt(&ok);
            // toInt fails on anything that is not wholly an integer, so "3a" or "" after trimming
            // is refused, as is any negative number.
            if (!ok || index < 0)
                throw UsageError(QStringLiteral("'%1' is not a message index").arg(piece.trimmed()));
            indexes.append(index);
        }
    }
    // A word made only of commas, such as ",", gives no pieces, so the list can still be empty
    // here.
    if (indexes.isEmpty())
        throw UsageError(QStringLiteral("no message index given"));
    // Every index is parsed before the port is opened, so one bad index means nothing is deleted;
    // duplicates are passed on as given.
    SmsSession session(context);
    session.remove(indexes);
    return 0;
}

const CommandRegistration registration{
    {QStringLiteral("sms delete"), QStringLiteral("INDEX..."),
     QStringLiteral("delete messages by the index sms list shows (all parts of a long one: 3,4)"), {}, RunSmsDelete}};

}  // namespace
