// SPDX-License-Identifier: GPL-3.0-or-later
// The `telvorin` file commands against the simulated phone: what a script
// sees on standard output, the files on both sides and the exit status.
#include "cli/cli_run.h"
#include "phonesim/lib/phone_simulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own settings, phone and computer folders, and a simulator started on the
// phone folder with two files already in it.
class CliFileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid() && phoneRoot.isValid() && computer.isValid());
        // The sizes the tests check come from these contents: "picture" is 7 bytes, which ls
        // reports for a.jpg.
        write(phoneRoot.path() + "/mmc/Pictures/a.jpg", "picture");
        write(phoneRoot.path() + "/user/notes.txt", "notes");
        phonesim::SimulatorOptions options;
        options.root = phoneRoot.path();
        // df prints these two values in the other order, as "mmc\t5242880\t8388608", which is 5 <<
        // 20 and then 8 << 20.
        options.mmc = {8 << 20, 5 << 20};
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
    }

    static void write(const QString& path, const QByteArray& bytes) {
        // The parent folders are made first, because a fresh temporary folder has none of the
        // phone's folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // An ASSERT in a void helper only returns from the helper, so the test goes on after a
        // failed open.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        // A missing file reads as "<missing>", so it never equals the expected contents and shows
        // up plainly in the failure message.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    CliRun run(QStringList arguments) {
        // Every command goes to the simulator's main device at 115200, with these global options
        // placed before the command name.
        arguments = QStringList{"--port", phone.mainDevice(), "--speed", "115200"} + arguments;
        return RunTelvorin(arguments, config.path());
    }
    QString onPhone(const QString& path) const { return phoneRoot.path() + "/" + path; }

    QTemporaryDir config;
    QTemporaryDir phoneRoot;
    QTemporaryDir computer;
    phonesim::PhoneSimulator phone;
};

TEST_F(CliFileCommands, LsListsFoldersAndFiles) {
    const CliRun top = run({"ls"});
    EXPECT_EQ(top.exitCode, 0) << top.err.toStdString();
    // A folder is listed with a trailing slash and then a tab.
    EXPECT_TRUE(top.out.contains("mmc/\t")) << top.out.toStdString();
    EXPECT_TRUE(top.out.contains("user/\t"));

    const CliRun pictures = run({"ls", "mmc/Pictures"});
    EXPECT_EQ(pictures.exitCode, 0) << pictures.err.toStdString();
    // A file line starts with its name and its size in bytes, separated by tabs.
    EXPECT_TRUE(pictures.out.startsWith("a.jpg\t7\t")) << pictures.out.toStdString();
}

TEST_F(CliFileCommands, GetCopiesAPhoneFileToAFileOrIntoAFolder) {
    const QString local = computer.path() + "/copy.jpg";
    const CliRun named = run({"get", "mmc/Pictures/a.jpg", local});
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(read(local), "picture");

    // A backslash works as a separator in phone paths; with a folder as the target, the file keeps
    // its phone name.
    const CliRun intoFolder = run({"get", "user\\notes.txt", computer.path()});
    EXPECT_EQ(intoFolder.exitCode, 0) << intoFolder.err.toStdString();
    EXPECT_EQ(read(computer.path() + "/notes.txt"), "notes");
    // A successful get prints nothing on standard output.
    EXPECT_TRUE(intoFolder.out.isEmpty());
}

TEST_F(CliFileCommands, PutCopiesAComputerFileIntoAPhoneFolder) {
    write(computer.path() + "/up.txt", "uploaded");
    const CliRun put = run({"put", computer.path() + "/up.txt", "mmc/Pictures"});
    EXPECT_EQ(put.exitCode, 0) << put.err.toStdString();
    EXPECT_EQ(read(onPhone("mmc/Pictures/up.txt")), "uploaded");
    // No temporary "~up.txt.tmp" may be left in the target folder after the upload.
    EXPECT_FALSE(QFile::exists(onPhone("mmc/Pictures/~up.txt.tmp")));
}

TEST_F(CliFileCommands, RmMkdirAndMvChangeThePhone) {
    EXPECT_EQ(run({"mkdir", "mmc/New"}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(onPhone("mmc/New")).isDir());

    // mv's second argument is a new name in the same folder, so a.jpg becomes mmc/Pictures/b.jpg.
    EXPECT_EQ(run({"mv", "mmc/Pictures/a.jpg", "b.jpg"}).exitCode, 0);
    EXPECT_EQ(read(onPhone("mmc/Pictures/b.jpg")), "picture");

    EXPECT_EQ(run({"rm", "user/notes.txt"}).exitCode, 0);
    EXPECT_FALSE(QFile::exists(onPhone("user/notes.txt")));
}

TEST_F(CliFileCommands, DfShowsBothMemories) {
    const CliRun df = run({"df"});
    EXPECT_EQ(df.exitCode, 0) << df.err.toStdString();
    EXPECT_TRUE(df.out.contains(QStringLiteral("mmc\t%1\t%2").arg(5 << 20).arg(8 << 20))) << df.out.toStdString();
    EXPECT_TRUE(df.out.contains("user\t"));
}

// Each failure must exit with status 1 and put one line on standard error that contains the given
// text.
TEST_F(CliFileCommands, FailuresEndWithOneLineAndStatusOne) {
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"get", "mmc/Pictures/none.jpg", computer.path()}, "did not send the file none.jpg"},
        {{"ls", "mmc/Missing"}, "refused SETPATH Missing"},
        {{"mv", "mmc/Pictures/nothing", "x"}, "refused to rename"},
        {{"rm", "user/none.txt"}, "refused to delete none.txt"},
    };
    for (const auto& c : cases) {
        const CliRun failed = run(c.arguments);
        EXPECT_EQ(failed.exitCode, 1) << c.message;
        EXPECT_TRUE(failed.err.contains(c.message)) << failed.err.toStdString();
        // trimmed() drops the final newline, so a single line counts zero newlines.
        EXPECT_EQ(failed.err.trimmed().count('\n'), 0) << failed.err.toStdString();
    }
    // A phone that refuses the upload.
    write(computer.path() + "/r.txt", "r");
    // The simulator refuses a PUT request with the code 0xC3; the error line must show that code
    // and no file may appear on the phone.
    phone.faults().refuseRequest(1, 0xC3, "PUT");
    const CliRun refused = run({"put", computer.path() + "/r.txt", "mmc"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("0xC3")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(onPhone("mmc/r.txt")));
}

TEST_F(CliFileCommands, ALostLineIsOneLineAndStatusOne) {
    // The simulator loses the line during the get; the failure must still be one line, and no
    // partly copied a.jpg may be left on the computer.
    phone.faults().dropAfter(40, true);
    const CliRun lost = run({"get", "mmc/Pictures/a.jpg", computer.path()});
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_EQ(lost.err.trimmed().count('\n'), 0) << lost.err.toStdString();
    EXPECT_FALSE(QFile::exists(computer.path() + "/a.jpg"));
}

}  // namespace
