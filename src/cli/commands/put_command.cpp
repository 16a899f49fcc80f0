// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin put: copies a computer file into a phone folder.
#include "cli/commands/phone_file_session.h"
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"

#include <QFileInfo>

namespace {

int RunPut(CliContext& context, const QStringList& arguments) {
    const CommandArgs args = ParseCommandArgs(arguments, {}, {}, 2, 2);
    const QFileInfo local(args.positional[0]);
    PhoneFileSession session(context);
    // The phone folder is opened before run starts the upload; the upload goes into that folder
    // under the local file's name.
    session.openPhoneFolder(SplitPhonePath(args.positional[1]));
    // The file's bare name and its absolute folder with a trailing "/" are passed apart, e.g.
    // "pics/a.jpg" from /home/u gives "a.jpg" and "/home/u/pics/".
    const UploadRequest request{local.fileName(), local.absolutePath() + QLatin1Char('/')};
    // The lambda is called inside run, which turns a failed transfer into exit status 1.
    return session.run([&] { session.transfers.NahratSoubor(request); });
}

const CommandRegistration registration{
    {QStringLiteral("put"), QStringLiteral("LOCAL PHONE-FOLDER"),
     QStringLiteral("copy a computer file into a phone folder, replacing a file of its name"), {}, RunPut}};

}  // namespace
