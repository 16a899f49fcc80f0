// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin sms list: the messages in the phone, one line each.
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/terminal_output.h"
#include "sms/codec/sms_backup_formats.h"
#include "sms_session.h"

namespace {

// Line breaks and tabs of a text would break the line's columns.
QString oneLine(QString text) {
    // Each CR, LF or tab becomes one space, so "a\r\nb" becomes "a  b" with two spaces and the
    // length is kept.
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return text;
}

int RunSmsList(CliContext& context, const QStringList& arguments) {
    // --csv is a flag, --status takes a value, and no positional argument is allowed.
    const CommandArgs args = ParseCommandArgs(arguments, {QStringLiteral("csv")}, {QStringLiteral("status")}, 0, 0);
    const SmsStatusFilter filter = SmsStatusOfName(args.value(QStringLiteral("status"), QStringLiteral("all")));
    SmsSession session(context);
    const QList<SmsRow> rows = session.list(filter);
    // The CSV branch uses row.cells() as they are, without oneLine, so line breaks and tabs in a
    // text are kept.
    if (args.has(QStringLiteral("csv"))) {
        QList<QStringList> cells;
        for (const SmsRow& row : rows)
            cells.append(row.cells());
        PrintText(QString::fromUtf8(CsvTable(cells)), false);
        return 0;
    }
    // Four tab-separated columns per message: the index caption, date, number and the text
    // flattened by oneLine.
    for (const SmsRow& row : rows)
        PrintResult(QStringList{row.indexCaption(), row.date, row.number, oneLine(row.text)}.join(u'\t'));
    return 0;
}

const CommandRegistration registration{
    {QStringLiteral("sms list"), QString(),
     QStringLiteral("list the messages in the phone: index, date, number and text, tab-separated"),
     {{QStringLiteral("--status S"), QStringLiteral("unread, read, unsent, sent or all (default: all)")},
      {QStringLiteral("--csv"), QStringLiteral("the five columns of a backup as CSV, every character kept")}},
     RunSmsList}};

}  // namespace
