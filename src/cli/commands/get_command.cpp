// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin get: copies a phone file to the computer.
#include "cli/commands/phone_file_session.h"
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"

#include <QDir>
#include <QFileInfo>

namespace {

int RunGet(CliContext& context, const QStringList& arguments) {
    const CommandArgs args = ParseCommandArgs(arguments, {}, {}, 1, 2);
    QStringList path = SplitPhonePath(args.positional[0]);
    const QString name = path.takeLast();
    // LOCAL may name the file or a folder to put it in; by default the
    // current folder, under the phone's name.
    QString local = args.positional.value(1, QStringLiteral("."));
    if (QFileInfo(local).isDir())
        local = QDir(local).filePath(name);
    local = QFileInfo(local).absoluteFilePath();
    PhoneFileSession session(context);
    session.openPhoneFolder(path);
    const DownloadRequest request{name, QFileInfo(local).absolutePath() + QLatin1Char('/'), local};
    return session.run([&] { session.transfers.DownloadToPC(request); });
}

const CommandRegistration registration{
    {QStringLiteral("get"), QStringLiteral("PHONE-PATH [LOCAL]"),
     QStringLiteral("copy a phone file to the computer (LOCAL: a file or a folder; default: here)"), {}, RunGet}};

}  // namespace
