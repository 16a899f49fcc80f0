// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin sms backup: the message list into a spreadsheet or CSV file.
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/terminal_output.h"
#include "common/chyba.h"
#include "sms/engine/sms_backup_file.h"
#include "sms_session.h"

#include <QFileInfo>

namespace {

int RunSmsBackup(CliContext& context, const QStringList& arguments) {
    // --force is a flag, --status takes a value, and exactly one positional argument, the file
    // name, is allowed.
    const CommandArgs args =
        ParseCommandArgs(arguments, {QStringLiteral("force")}, {QStringLiteral("status")}, 1, 1);
    const SmsStatusFilter filter = SmsStatusOfName(args.value(QStringLiteral("status"), QStringLiteral("all")));
    const QString chosen = args.positional[0];
    // Only a ".csv" ending, in any case, picks CSV; every other name, including one without an
    // extension, gets the worksheet format.
    const BackupFormat format =
        chosen.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? BackupFormat::Csv : BackupFormat::Biff;
    // The existence check and the write both use the name BackupFileName gives for the format, not
    // necessarily the one typed.
    const QString path = BackupFileName(chosen, format);
    // The check comes before the session is opened, so a refused overwrite never touches the
    // serial port.
    if (QFileInfo::exists(path) && !args.has(QStringLiteral("force")))
        throw Chyba(QStringLiteral("%1 exists; --force writes over it").arg(path));

    SmsSession session(context);
    QList<QStringList> cells;
    for (const SmsRow& row : session.list(filter))
        cells.append(row.cells());
    // WriteSmsBackup reports failure as text, empty on success; a non-empty text becomes a Chyba,
    // which RunCli turns into exit status 1.
    const QString failure = WriteSmsBackup(path, cells, format);
    if (!failure.isEmpty())
        throw Chyba(QStringLiteral("cannot write %1: %2").arg(path, failure));
    // The count is of rows written; a filter that matches nothing still writes the file and
    // reports 0 messages.
    PrintResult(QStringLiteral("%1 messages in %2").arg(cells.size()).arg(path));
    return 0;
}

const CommandRegistration registration{
    {QStringLiteral("sms backup"), QStringLiteral("FILE.xls|FILE.csv"),
     QStringLiteral("back the message list up to a worksheet (Windows-1250) or a CSV file (UTF-8)"),
     {{QStringLiteral("--status S"), QStringLiteral("unread, read, unsent, sent or all (default: all)")},
      {QStringLiteral("--force"), QStringLiteral("write over an existing file")}},
     RunSmsBackup}};

}  // namespace
