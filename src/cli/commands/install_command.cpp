// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin install: a Java game or application (archive and descriptor) or a
// theme into the phone through the installer port, as the installer window
// does it, answering its closing question with yes.
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/english_texts.h"
#include "cli/lib/terminal_output.h"
#include "cli/lib/terminal_progress.h"
#include "cli/lib/usage_error.h"
#include "common/prompt.h"
#include "installer/descriptor_file.h"
#include "installer/installer_session.h"
#include "installer/installer_view.h"
#include "installer/phone_folders.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

namespace {

// Puts the installer session's callbacks on the terminal. Progress goes to a progress line, errors
// go to the current prompt, and the closing question is always answered yes. closeWithResult
// stores the result and ends the loop that RunInstall waits in.
class TerminalInstallerView : public InstallerView {
public:
    explicit TerminalInstallerView(QString label) : label(std::move(label)) {}
    int result = 0;

    void setProgress(qint64 position, qint64 maximum) override { progress.show(label, position, maximum); }
    // Ends the progress line, then answers yes without asking, whatever the question says.
    bool askFinish(const QString&) override {
        progress.finish();
        return true;
    }
    void showError(const QString& text) override {
        progress.finish();
        Prompt::current().showError(text);
    }
    // The result is stored before the loop quits, because RunInstall reads it as soon as
    // loop.exec() returns.
    void closeWithResult(int code) override {
        result = code;
        loop.quit();
    }

    // Public so that RunInstall can run it after the session has started.
    QEventLoop loop;

private:
    QString label;
    TerminalProgress progress;
};

// Only the exact lower-case words are accepted; "Game" or any other value is a usage error.
QByteArray KindFolder(const QString& kind) {
    if (kind == QLatin1String("game"))
        return PhoneFolders::Games;
    if (kind == QLatin1String("application"))
        return PhoneFolders::Applications;
    throw UsageError(QStringLiteral("--kind must be game or application, not '%1'").arg(kind));
}

int RunInstall(CliContext& context, const QStringList& arguments) {
    const CommandArgs args =
        ParseCommandArgs(arguments, {}, {QStringLiteral("kind"), QStringLiteral("install-port"),
                                         QStringLiteral("install-speed")},
                         1, 1);
    const QString file = QDir::cleanPath(QFileInfo(args.positional.first()).absoluteFilePath());
    // The option overrides the stored port. If neither gives a name, the command fails before any
    // port is opened.
    const QString portName = args.value(QStringLiteral("install-port"), context.installPortName);
    if (portName.isEmpty())
        throw UsageError(QStringLiteral("no installer port is stored; give --install-port"));
    // The stored speed is used unchecked; only a speed given on the command line must be a number
    // and one of the four listed values.
    int speed = context.installSpeed;
    if (args.values.contains(QStringLiteral("install-speed"))) {
        bool ok = false;
        speed = args.value(QStringLiteral("install-speed")).toInt(&ok);
        if (!ok || (speed != 14400 && speed != 115200 && speed != 128000 && speed != 256000))
            throw UsageError(QStringLiteral("--install-speed must be 14400, 115200, 128000 or 256000"));
    }
    LoadEnglishTexts();

    TerminalInstallerView view(QStringLiteral("Installing ") + QFileInfo(file).fileName());
    InstallerSession session(view);
    session.Port1.Port = portName;
    session.Port1.baudRate = BaudRateFromNumber(speed);
    QStringList installed;
    // The extension as the installer window takes it: exactly, in lower case.
    if (file.endsWith(QLatin1String(".sdt"))) {
        // Giving --kind with a theme is rejected rather than ignored.
        if (args.values.contains(QStringLiteral("kind")))
            throw UsageError(QStringLiteral("--kind is for Java archives, not themes"));
        session.themePath = file;
        // installed collects the phone paths that are printed after a successful install; a theme
        // goes into the themes folder under its own file name.
        installed << QString::fromUtf8(PhoneFolders::Themes) + QFileInfo(file).fileName();
    } else if (file.endsWith(QLatin1String(".jar")) || file.endsWith(QLatin1String(".jad"))) {
        // Either file of the pair can be given. A .jad is first turned into its archive path, and
        // the descriptor path is then derived again from that archive.
        session.jarPath = file.endsWith(QLatin1String(".jar")) ? file : ArchivePathOf(file);
        session.jadPath = DescriptorPathOf(session.jarPath);
        session.targetName = KindFolder(args.value(QStringLiteral("kind"), QStringLiteral("game")));
        for (const QString& path : {session.jarPath, session.jadPath})
            installed << QString::fromUtf8(session.targetName) + QFileInfo(path).fileName();
    } else {
        throw UsageError(QStringLiteral("%1 is not a .jar, .jad or .sdt file").arg(args.positional.first()));
    }
    // If Install returns false, the command exits at once. Otherwise the session carries on in the
    // event loop until the view's closeWithResult ends it.
    if (!session.Install())
        return 1;
    view.loop.exec();
    // Any result other than WindowResult::Done gives exit code 1 and prints no paths.
    if (view.result != WindowResult::Done)
        return 1;
    for (const QString& path : installed)
        PrintResult(path);
    return 0;
}

const CommandRegistration registration{
    {QStringLiteral("install"), QStringLiteral("FILE"),
     QStringLiteral("install a Java archive (FILE.jar with FILE.jad beside it) or a theme (FILE.sdt) through the "
                    "installer port, then restart the phone"),
     {{QStringLiteral("--kind K"), QStringLiteral("game (the default) or application")},
      {QStringLiteral("--install-port P"), QStringLiteral("the installer's serial port (default: the stored one)")},
      {QStringLiteral("--install-speed N"), QStringLiteral("its speed in Bd (default: the stored one)")}},
     RunInstall}};

}  // namespace
