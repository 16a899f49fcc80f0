// SPDX-License-Identifier: GPL-3.0-or-later
// The `telvorin` program as a script sees it: help, version, exit statuses,
// one-line errors and the stored settings as defaults.
#include "cli/cli_run.h"
#include "settings/settings_store.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test has its own settings folder, which is passed to the program as XDG_CONFIG_HOME.
class CliProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(config.isValid()); }

    // Stores settings where the program will look for them.
    void storeSettings(const QString& port, int speed) {
        // Points this test process's QSettings at the folder the program reads, so StoreSettings
        // writes where the program will find it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        // The port and speed passed in are the values checked in the help output; the other
        // arguments are fixed.
        StoreSettings(port, speed, QStringLiteral("ttyS7"), 115200, QStringLiteral("english"));
    }

    CliRun run(const QStringList& arguments) { return RunTelvorin(arguments, config.path()); }

    QTemporaryDir config;
};

TEST_F(CliProgram, HelpListsOptionsAndEveryRegisteredCommand) {
    // Both spellings must give the help on standard output, with status 0 and nothing on standard
    // error.
    for (const QString& spelling : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const CliRun help = run({spelling});
        EXPECT_EQ(help.exitCode, 0) << spelling.toStdString();
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
        // The ports command must appear in the list as "  ports" at the end of a line, together
        // with its description.
        for (const char* expected : {"Usage: telvorin", "--port P", "--speed N", "--version", "Commands:", "  ports\n",
                                     "list the serial ports of this computer"})
            EXPECT_TRUE(help.out.contains(QLatin1String(expected))) << expected << "\n" << help.out.toStdString();
    }
}

TEST_F(CliProgram, CommandHelpShowsItsOwnUsage) {
    // A command's --help shows the global options in brackets before the command name.
    const CliRun help = run({QStringLiteral("ports"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QLatin1String("Usage: telvorin [--port P] [--speed N] ports\n")))
        << help.out.toStdString();
}

// The version on the first line, for scripts; then the licence notice.
TEST_F(CliProgram, VersionThenLicenceOnStandardOutput) {
    const CliRun version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^telvorin \\d+\\.\\d+(\\.\\d+)?\\nCopyright .*\\nLicense GPL-3.0-or-later"))
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();
    EXPECT_TRUE(version.out.endsWith(QStringLiteral("There is NO WARRANTY, to the extent permitted by law.\n")));
}

// Every command line that cannot be used: status 2, one "telvorin:" line
// that names the fault, then the usage; nothing on standard output.
TEST_F(CliProgram, UnusableCommandLinesGiveOneLineAndTheUsage) {
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // In order: no command, an unknown command, an unknown global option, a speed outside the four
    // allowed ones, a speed that is not a number, --port as the last argument, a blank port name,
    // and two errors in the ports command itself.
    const Case cases[] = {
        {{}, "telvorin: no command given"},
        {{"frobnicate"}, "telvorin: unknown command 'frobnicate'"},
        {{"--colour", "ports"}, "telvorin: unknown option --colour"},
        {{"--speed", "9600", "ports"}, "telvorin: --speed must be 14400, 115200, 128000 or 256000, not '9600'"},
        {{"--speed=fast", "ports"}, "telvorin: --speed must be 14400, 115200, 128000 or 256000, not 'fast'"},
        {{"--port"}, "telvorin: option --port needs a value"},
        {{"--port", " ", "ports"}, "telvorin: --port needs a port name"},
        {{"ports", "extra"}, "telvorin: unexpected argument extra"},
        {{"ports", "--all"}, "telvorin: unknown option --all"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(result.exitCode, 2) << label;
        EXPECT_TRUE(result.out.isEmpty()) << label;
        // split always returns at least one element, so lines.first() exists even when standard
        // error is empty.
        const QStringList lines = result.err.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QLatin1String(c.message)) << label;
        // The usage must also appear somewhere on standard error.
        EXPECT_TRUE(result.err.contains(QLatin1String("Usage: telvorin"))) << label << result.err.toStdString();
    }
}

TEST_F(CliProgram, PortAndSpeedDefaultToTheStoredSettings) {
    // With nothing stored, help shows COM1 and 14400 as the current values.
    const CliRun firstRun = run({QStringLiteral("--help")});
    EXPECT_TRUE(firstRun.out.contains(QLatin1String("now COM1)"))) << firstRun.out.toStdString();
    EXPECT_TRUE(firstRun.out.contains(QLatin1String("now 14400)"))) << firstRun.out.toStdString();

    // Stored settings replace those defaults on the next run.
    storeSettings(QStringLiteral("ttyUSB3"), 115200);
    const CliRun stored = run({QStringLiteral("--help")});
    EXPECT_TRUE(stored.out.contains(QLatin1String("now ttyUSB3)"))) << stored.out.toStdString();
    EXPECT_TRUE(stored.out.contains(QLatin1String("now 115200)"))) << stored.out.toStdString();

    // Options on the command line win over the stored ones, in both the "--port=value" and the
    // "--speed value" form.
    const CliRun given = run({QStringLiteral("--port=/dev/ttyACM1"), QStringLiteral("--speed"),
                              QStringLiteral("256000"), QStringLiteral("--help")});
    EXPECT_TRUE(given.out.contains(QLatin1String("now /dev/ttyACM1)"))) << given.out.toStdString();
    EXPECT_TRUE(given.out.contains(QLatin1String("now 256000)"))) << given.out.toStdString();
}

// The program runs where there is no display and no Qt GUI libraries.
TEST_F(CliProgram, LinksNeitherQtGuiNorWidgets) {
    QProcess ldd;
    // ldd lists the shared libraries the built program loads; QtCore must be among them, so an
    // empty or failed listing cannot pass.
    ldd.start(QStringLiteral("ldd"), {qEnvironmentVariable("TELVORIN_BIN_DIR") + QStringLiteral("/telvorin")});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QLatin1String("libQt6Core"))) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(QLatin1String("libQt6Gui"))) << "engines for the command line go in a QtCore library; windows in src/<subsystem>/window/";
    EXPECT_FALSE(libraries.contains(QLatin1String("libQt6Widgets")));
}

}  // namespace
