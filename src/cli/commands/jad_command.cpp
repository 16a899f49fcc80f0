// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin jad: the descriptor of a Java archive, made beside it from the
// archive's manifest, as the installer window's Create button makes it.
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/english_texts.h"
#include "cli/lib/terminal_output.h"
#include "cli/lib/usage_error.h"
#include "common/chyba.h"
#include "common/language_table.h"
#include "installer/descriptor_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The .jar check is case-sensitive and runs on the cleaned absolute path. An existing descriptor
// is replaced only with --force, and that check comes before anything is loaded or written.
int RunJad(CliContext&, const QStringList& arguments) {
    const CommandArgs args = ParseCommandArgs(arguments, {QStringLiteral("force")}, {}, 1, 1);
    const QString jar = QDir::cleanPath(QFileInfo(args.positional.first()).absoluteFilePath());
    if (!jar.endsWith(QLatin1String(".jar")))
        throw UsageError(QStringLiteral("%1 is not a .jar file").arg(args.positional.first()));
    const QString jad = DescriptorPathOf(jar);
    if (QFileInfo::exists(jad) && !args.has(QStringLiteral("force")))
        throw Chyba(QStringLiteral("%1 exists already; give --force to replace it").arg(jad));
    LoadEnglishTexts();
    const DescriptorOutcome outcome = CreateDescriptor(jar, jad);
    // Each outcome that is not Created throws a Chyba, so PrintResult is reached only when the
    // descriptor was written.
    switch (outcome.kind) {
    case DescriptorOutcome::Kind::NoManifest:
        // If the language table has no text for this line, the error falls back to a message that
        // names the archive.
        throw Chyba(LanguageText(LangLine::DescriptorCannotBeCreated).isEmpty()
                        ? QStringLiteral("%1 cannot be opened or has no manifest").arg(jar)
                        : LanguageText(LangLine::DescriptorCannotBeCreated));
    case DescriptorOutcome::Kind::CannotWrite:
        throw Chyba(QStringLiteral("cannot write %1: %2").arg(jad, outcome.detail));
    case DescriptorOutcome::Kind::Created:
        break;
    }
    PrintResult(jad);
    return 0;
}

const CommandRegistration registration{
    {QStringLiteral("jad"), QStringLiteral("FILE.jar"),
     QStringLiteral("make the descriptor FILE.jad beside the archive from its manifest"),
     {{QStringLiteral("--force"), QStringLiteral("replace a descriptor that is there already")}},
     RunJad}};

}  // namespace
