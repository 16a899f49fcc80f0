// SPDX-License-Identifier: GPL-3.0-or-later
// A file written whole through a temporary file keeps the old one when the
// disk refuses the new bytes.
#include "common/whole_file_write.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Writing is refused as by a full disk: a file size limit of zero.
class RefusedWrites {
public:
    RefusedWrites() {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~RefusedWrites() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
};

}  // namespace

TEST(WholeFileWrite, ARefusedShortWriteFailsAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    bool written = true;
    {
        RefusedWrites refused;
        QSaveFile file(path);
        ASSERT_TRUE(OpenWholeFileWrite(file));
        written = file.write("new") == 3 && file.commit();
    }
    EXPECT_FALSE(written);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old contents"));
}

TEST(WholeFileWrite, AWriteTheDiskTakesLandsWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.jad"));
    QSaveFile file(path);
    ASSERT_TRUE(OpenWholeFileWrite(file));
    ASSERT_EQ(file.write("MIDlet-Name: x\r\n"), 16);
    ASSERT_TRUE(file.commit());
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("MIDlet-Name: x\r\n"));
}
