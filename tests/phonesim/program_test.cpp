// The program itself: its help, its printed device names, its links.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "line_client.h"
#include "support/wait.h"

namespace {

QString program() {
    return qEnvironmentVariable("TELVORIN_BIN_DIR") + QStringLiteral("/telvorin-phonesim");
}

}  // namespace

TEST(PhonesimProgram, HelpDocumentsEveryOption) {
    QProcess process;
    process.start(program(), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QByteArray help = process.readAllStandardOutput();
    for (const char* option : {"--root", "--sms", "--link", "--install-link", "--device", "--install-device",
                               "--no-installer", "--baud", "--max-packet", "--listing-chunk", "--reply-gap",
                               "--mmc-total", "--mmc-free", "--user-total", "--user-free", "--log", "--silent",
                               "--error-on", "--lose-reply", "--truncate-reply", "--garbage-reply", "--drop-after",
                               "--drop-hangup"})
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
    ASSERT_TRUE(waitUntil([&] {
        printed += process.readAllStandardOutput();
        return printed.contains("phone folder: ");
    }, 30000));
    EXPECT_TRUE(printed.contains("main line: /dev/pts/"));
    EXPECT_TRUE(printed.contains("installer line: /dev/pts/"));
    EXPECT_TRUE(QFileInfo(installLink).isSymLink());
    {
        LineClient line(link);
        ASSERT_TRUE(line.isOpen());
        line.write("AT\r");
        EXPECT_EQ(line.readUntil("OK\r\n"), QByteArray("AT\r\r\nOK\r\n"));
    }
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
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("--baud"));
}
