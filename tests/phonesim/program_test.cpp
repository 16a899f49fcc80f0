// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself: its help, its printed device names, its links.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "line_client.h"
#include "phonesim/lib/command_line.h"
#include "support/wait.h"

namespace {

QString program() {
    // The variable names the folder of the built program; if it is unset, the path becomes
    // "/telvorin-phonesim".
    return qEnvironmentVariable("TELVORIN_BIN_DIR") + QStringLiteral("/telvorin-phonesim");
}

}  // namespace

TEST(PhonesimProgram, HelpDocumentsEveryOption) {
    QProcess process;
    process.start(program(), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QByteArray help = process.readAllStandardOutput();
    // contains() matches substrings, so "--link", "--device" and "--drop-after" are also met by
    // "--install-link", "--install-device" and "--drop-after-received".
    for (const char* option : {"--root", "--sms", "--link", "--install-link", "--device", "--install-device",
                               "--no-installer", "--baud", "--max-packet", "--listing-chunk", "--reply-gap",
                               "--mmc-total", "--mmc-free", "--user-total", "--user-free", "--log", "--silent",
                               "--error-on", "--lose-reply", "--truncate-reply", "--garbage-reply", "--drop-after",
                               "--drop-hangup", "--echo-off", "--cms-error-on", "--delay-reply", "--delay-on",
                               "--refuse-request", "--drop-after-received"})
        EXPECT_TRUE(help.contains(option)) << option;
}

TEST(PhonesimProgram, ServesItsLinksUntilTerminated) {
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("phone"));
    const QString installLink = folder.filePath(QStringLiteral("installer"));
    QProcess process;
    process.start(program(), {QStringLiteral("--root"), folder.filePath(QStringLiteral("root")), QStringLiteral("--link"),
                              link, QStringLiteral("--install-link"), installLink});
    ASSERT_TRUE(process.waitForStarted(30000));
    QByteArray printed;
    // readAllStandardOutput() drains what it returns, so the output is gathered across polls until
    // the last line the test waits for has arrived.
    ASSERT_TRUE(waitUntil([&] {
        printed += process.readAllStandardOutput();
        return printed.contains("phone folder: ");
    }, 30000));
    // Each line is reported as its pseudo-terminal path.
    EXPECT_TRUE(printed.contains("main line: /dev/pts/"));
    EXPECT_TRUE(printed.contains("installer line: /dev/pts/"));
    EXPECT_TRUE(QFileInfo(installLink).isSymLink());
    {
        // The client end is opened through the link and closed by the end of this block, before
        // the program is terminated.
        LineClient line(link);
        ASSERT_TRUE(line.isOpen());
        line.write("AT\r");
        // With echo on, the command comes back, then the blank line and OK.
        EXPECT_EQ(line.readUntil("OK\r\n"), QByteArray("AT\r\r\nOK\r\n"));
    }
    // On Unix, QProcess::terminate() sends SIGTERM. The program must then exit with code 0, remove
    // its link, and leave the mmc folder it made under the root.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("root/mmc"))).isDir());
}

TEST(PhonesimProgram, RefusesBadArguments) {
    QProcess process;
    process.start(program(), {QStringLiteral("--baud"), QStringLiteral("fast")});
    ASSERT_TRUE(process.waitForFinished(30000));
    // A value that does not parse gives exit code 2 and an error that names the option.
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("--baud"));
}

TEST(PhonesimProgram, ReadsTheFaultOptions) {
    const auto parse = [](QStringList arguments, QString* error) {
        bool help = false;
        // The program name is put first as argv[0], as the parser expects from a real command
        // line.
        arguments.prepend(QStringLiteral("telvorin-phonesim"));
        return phonesim::parseCommandLine(arguments, error, &help);
    };
    QString error;
    const auto options = parse({QStringLiteral("--echo-off"), QStringLiteral("--cms-error-on"), QStringLiteral("AT+CMGS"),
                                QStringLiteral("--delay-reply"), QStringLiteral("3:250"), QStringLiteral("--delay-on"),
                                QStringLiteral("PUT:2000"), QStringLiteral("--delay-on"), QStringLiteral("AT+CMGL=4:100"),
                                QStringLiteral("--refuse-request"), QStringLiteral("2:CD:put"),
                                QStringLiteral("--refuse-request"), QStringLiteral("1:0xc4"),
                                QStringLiteral("--drop-after-received"), QStringLiteral("500")},
                               &error);
    ASSERT_TRUE(options) << error.toStdString();
    const phonesim::FaultOptions& f = options->faults;
    EXPECT_TRUE(options->echoOff);
    EXPECT_EQ(f.cmsErrorOn, QByteArray("AT+CMGS"));
    // Only the command was given, so the code read back is the parser's 500.
    EXPECT_EQ(f.cmsError, 500);
    // "3:250" splits at the colon into the reply number and its delay in milliseconds.
    EXPECT_EQ(f.delayReply, 3);
    EXPECT_EQ(f.delayReplyMs, 250);
    ASSERT_EQ(f.delayKinds.size(), 2);
    EXPECT_EQ(f.delayKinds[0].kind, QByteArray("PUT"));
    EXPECT_EQ(f.delayKinds[0].ms, 2000);
    // Only the trailing ":100" is taken as the delay; the kind keeps its "=4".
    EXPECT_EQ(f.delayKinds[1].kind, QByteArray("AT+CMGL=4"));
    ASSERT_EQ(f.refusals.size(), 2);
    // "2:CD:put" gives nth 2, code 0xCD read as hex without a prefix, and kind "put". The second
    // refusal shows a "0x" prefix is accepted and the kind may be left out.
    EXPECT_EQ(f.refusals[0].nth, 2);
    EXPECT_EQ(f.refusals[0].code, 0xCD);
    EXPECT_EQ(f.refusals[0].kind, QByteArray("put"));
    EXPECT_EQ(f.refusals[1].code, 0xC4);
    EXPECT_TRUE(f.refusals[1].kind.isEmpty());
    EXPECT_EQ(f.dropAfterReceived, 500);

    const QStringList bad[] = {
        {QStringLiteral("--refuse-request"), QStringLiteral("0:C3")},
        {QStringLiteral("--refuse-request"), QStringLiteral("1:20")},  // no final bit: not a response code
        {QStringLiteral("--refuse-request"), QStringLiteral("1")},
        {QStringLiteral("--delay-on"), QStringLiteral("PUT")},
        {QStringLiteral("--delay-on"), QStringLiteral(":100")},
        {QStringLiteral("--delay-reply"), QStringLiteral("0:100")},
        {QStringLiteral("--cms-error-on"), QStringLiteral("AT+CMGS:x")},
        {QStringLiteral("--drop-after-received"), QStringLiteral("-1")},
    };
    for (const QStringList& arguments : bad) {
        error.clear();
        EXPECT_FALSE(parse(arguments, &error)) << arguments.join(u' ').toStdString();
        // Each error must name the option it refuses.
        EXPECT_TRUE(error.contains(arguments.first())) << error.toStdString();
    }
}
