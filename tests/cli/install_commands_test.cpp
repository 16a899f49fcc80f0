// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin install and telvorin jad as a script runs them: against the
// simulated phone's installer line at each line setting, results on
// standard output, one-line errors and exit statuses.
#include "cli/cli_run.h"
#include "phonesim/lib/phone_simulator.h"
#include "support/line_settings.h"
#include "support/wait.h"
#include "support/zip_maker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A missing file reads as "<missing>", so it never equals the expected contents, even empty ones.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// On a failed open the ASSERT only returns from this helper.
void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// These tests need no phone: a settings folder for the program and a folder for the computer's
// files.
class CliCommandTest : public ::testing::Test {
protected:
    // Full path of a file in the computer folder.
    QString pc(const QString& name) const { return pcFolder.filePath(name); }
    CliRun run(const QStringList& arguments) { return RunTelvorin(arguments, config.path()); }

    QTemporaryDir config;
    QTemporaryDir pcFolder;
};

// Adds a simulator with its own phone folder, and runs each test once for every line setting
// listed in the instantiation below.
class CliInstallTest : public CliCommandTest, public ::testing::WithParamInterface<LineSetting> {
protected:
    void SetUp() override {
        phonesim::SimulatorOptions options;
        options.root = phoneFolder.path();
        // Only the speed is taken from the setting.
        options.baud = GetParam().baud;
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
    }
    // install always gets the simulator's installer device through --install-port, placed ahead of
    // the caller's arguments.
    CliRun install(const QStringList& arguments) {
        return run(QStringList{QStringLiteral("install"), QStringLiteral("--install-port"), phone.installerDevice()} +
                   arguments);
    }
    QByteArray phoneFile(const QString& relative) const { return ReadFile(phoneFolder.filePath(relative)); }

    QTemporaryDir phoneFolder;
    phonesim::PhoneSimulator phone;
};

}  // namespace

TEST_P(CliInstallTest, InstallsAGame) {
    // A 5000-byte archive, matching the MIDlet-Jar-Size in the descriptor.
    const QByteArray archive(5000, 'j');
    const QByteArray descriptor = "MIDlet-Name: Hra\nMIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 5000\n";
    // The .jad next to the .jar is installed along with it, so the output lists both files.
    WriteFile(pc(QStringLiteral("hra.jar")), archive);
    WriteFile(pc(QStringLiteral("hra.jad")), descriptor);
    const CliRun result = install({pc(QStringLiteral("hra.jar"))});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Each file placed on the phone is printed on its own line as its phone path, the archive
    // before the descriptor.
    EXPECT_EQ(result.out, QStringLiteral("brew/mod/java_ams/config/games/hra.jar\n"
                                         "brew/mod/java_ams/config/games/hra.jad\n"));
    // Comparing with == inside EXPECT_TRUE keeps the 5000 bytes out of the failure message.
    EXPECT_TRUE(phoneFile(QStringLiteral("brew/mod/java_ams/config/games/hra.jar")) == archive);
    EXPECT_EQ(phoneFile(QStringLiteral("brew/mod/java_ams/config/games/hra.jad")), descriptor);
    // After a game is installed the simulator must count one installer restart; waitUntil gives it
    // time to do so.
    EXPECT_TRUE(waitUntil([&] { return phone.installerRestarts() == 1; }));
}

TEST_P(CliInstallTest, InstallsATheme) {
    const QByteArray theme(700, 't');
    WriteFile(pc(QStringLiteral("modra.sdt")), theme);
    // A theme is installed on its own, into the theme folder rather than the games folder.
    const CliRun result = install({pc(QStringLiteral("modra.sdt"))});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("brew/mod/cmgr/pp/thm/usr/modra.sdt\n"));
    EXPECT_EQ(phoneFile(QStringLiteral("brew/mod/cmgr/pp/thm/usr/modra.sdt")), theme);
}

// The installer line has no echo to switch off.
INSTANTIATE_TEST_SUITE_P(LineSettings, CliInstallTest,
                         ::testing::Values(LineSettings[0], LineSettings[1], LineSettings[2]), LineSettingName);

TEST_F(CliCommandTest, InstallRefusesWhatItCannotUse) {
    WriteFile(pc(QStringLiteral("empty.jar")), {});
    WriteFile(pc(QStringLiteral("empty.jad")), "MIDlet-Name: x\n");
    WriteFile(pc(QStringLiteral("notes.txt")), "x");
    // Each case gives the arguments, the exit status and a text the first error line must contain:
    // status 1 for an empty archive, status 2 for a command line that cannot be used. /dev/null
    // stands in as the port because none of these reach a phone.
    const struct {
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {{"install", "--install-port", "/dev/null", pc(QStringLiteral("empty.jar"))}, 1, "empty"},
        {{"install", pc(QStringLiteral("empty.jar"))}, 2, "no installer port"},
        {{"install", "--install-port", "/dev/null", pc(QStringLiteral("notes.txt"))}, 2, "not a .jar, .jad or .sdt"},
        {{"install", "--install-port", "/dev/null", "--kind", "toy", pc(QStringLiteral("empty.jar"))}, 2, "--kind"},
    };
    for (const auto& c : cases) {
        const CliRun result = run(c.arguments);
        const std::string label = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(result.exitCode, c.status) << label;
        EXPECT_TRUE(result.out.isEmpty()) << label;
        // Only the first line of standard error is checked, since more lines may follow.
        const QString first = result.err.section(u'\n', 0, 0);
        EXPECT_TRUE(first.startsWith(QLatin1String("telvorin: ")) && first.contains(QLatin1String(c.message)))
            << label << ": " << result.err.toStdString();
    }
}

// jad builds the descriptor from the archive's manifest and writes it next to the archive, with
// .jad in place of .jar.
TEST_F(CliCommandTest, JadMakesTheDescriptorAndReplacesOneOnlyWithForce) {
    const QString jar = pc(QStringLiteral("hra.jar"));
    const QString jad = pc(QStringLiteral("hra.jad"));
    // The manifest has a continuation line, " text" starting with a space, and a per-file section
    // after the blank line.
    ASSERT_TRUE(MakeZip(jar, {{"META-INF/MANIFEST.MF", "MIDlet-Name: Hra\r\nMIDlet-Description: long\r\n text\r\n"
                                                        "MIDlet-Jar-Size: 1\r\n\r\nName: a.class\r\n"}}));
    // The continuation is joined without its leading space ("long" + "text") and MIDlet-Jar-Size
    // becomes the archive's real size. MIDlet-Jar-URL with the archive's file name is added last,
    // the per-file section is dropped, and every line ends in CRLF.
    const QByteArray expected = "MIDlet-Name: Hra\r\nMIDlet-Description: longtext\r\nMIDlet-Jar-Size: " +
                                QByteArray::number(QFileInfo(jar).size()) + "\r\nMIDlet-Jar-URL: hra.jar\r\n";

    CliRun result = run({QStringLiteral("jad"), jar});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // On success jad prints the path of the descriptor it wrote.
    EXPECT_EQ(result.out, jad + u'\n');
    EXPECT_EQ(ReadFile(jad), expected);

    // An existing descriptor is kept without --force: status 1, one error line naming --force, and
    // the file unchanged.
    WriteFile(jad, "mine");
    result = run({QStringLiteral("jad"), jar});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.count(u'\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String("--force")));
    EXPECT_EQ(ReadFile(jad), "mine");
    result = run({QStringLiteral("jad"), QStringLiteral("--force"), jar});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(ReadFile(jad), expected);

    // An archive with no manifest gives status 1 and writes no descriptor.
    ASSERT_TRUE(MakeZip(pc(QStringLiteral("bare.jar")), {{"a.class", "x"}}));
    result = run({QStringLiteral("jad"), pc(QStringLiteral("bare.jar"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, QStringLiteral("telvorin: The descriptor cannot be created: the archive cannot be opened "
                                         "or has no manifest.\n"));
    EXPECT_FALSE(QFileInfo::exists(pc(QStringLiteral("bare.jad"))));
}
