// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/language_file.h"
#include "support/hostile_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Lines(int count, const char* lineEnd = "\n") {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "line " + QByteArray::number(i) + lineEnd;
    return bytes;
}

// "Průzkumník" in the two encodings a language file may use.
const QByteArray explorerUtf8 = "Pr\xc5\xaf" "zkumn\xc3\xad" "k";
const QByteArray explorer1250 = "Pr\xf9" "zkumn\xed" "k";
// The text that both byte forms above must decode to.
const QString explorer = QStringLiteral("Průzkumník");

// The tests that read the shipped language files rely on TELVORIN_SOURCE_DIR being set to the
// source tree.
QString SourceFile(const QString& relative) {
    return qEnvironmentVariable("TELVORIN_SOURCE_DIR") + QLatin1Char('/') + relative;
}

}  // namespace

// Only the exact codes CZ, EN and DE pass through; a different case, an empty code, a path or any
// other language all fall back to EN.
TEST(LanguageFile, CodesOtherThanTheThreeLoadEnglish) {
    EXPECT_EQ(LanguageCodeForLoading("CZ"), "CZ");
    EXPECT_EQ(LanguageCodeForLoading("EN"), "EN");
    EXPECT_EQ(LanguageCodeForLoading("DE"), "DE");
    for (const char* other : {"english", "", "cz", "De", "../CZ", "FR"})
        EXPECT_EQ(LanguageCodeForLoading(QString::fromUtf8(other)), "EN") << other;
}

// Lines split at LF, and a CR is dropped only when it stands right before an LF. Nothing is
// trimmed, and empty lines keep their place. An empty file gives no entries, while a single "\n"
// gives one empty entry.
TEST(LanguageFile, SplitsLinesAndKeepsEntriesExactly) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    };
    const Case cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"mixed ends", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"no final line end", "a\nb", {"a", "b"}},
        {"trailing and leading spaces kept", "Chyba: \n already exists.\r\n", {"Chyba: ", " already exists."}},
        {"empty entries kept in place", "a\n\n\r\nd\n", {"a", "", "", "d"}},
        {"lone CR belongs to the entry", "a\rb\n", {"a\rb"}},
        {"empty file", "", {}},
        {"only a line end", "\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLanguageBytes(c.bytes), c.expected) << c.name;
}

TEST(LanguageFile, ReadsAtMost155Lines) {
    const QStringList fewer = ParseLanguageBytes(Lines(12));
    ASSERT_EQ(fewer.size(), 12);
    EXPECT_EQ(fewer.last(), "line 12");

    const QStringList many = ParseLanguageBytes(Lines(200, "\r\n"));
    ASSERT_EQ(many.size(), 155);
    EXPECT_EQ(many.first(), "line 1");
    EXPECT_EQ(many.last(), "line 155");
}

// The encoding is decided once for all the lines read. In the third case the first line alone is
// valid UTF-8, but the 1250 line after it makes the whole invalid, so the first line is also read
// as 1250.
TEST(LanguageFile, ValidUtf8IsUtf8AndAnythingElseWindows1250) {
    EXPECT_EQ(ParseLanguageBytes(explorerUtf8 + "\n"), QStringList{explorer});
    EXPECT_EQ(ParseLanguageBytes(explorer1250 + "\r\n"), QStringList{explorer});
    // One invalid byte anywhere in the read lines makes the whole file 1250.
    EXPECT_EQ(ParseLanguageBytes("\xc5\xaf\n" + explorer1250 + "\n"),
              (QStringList{QStringLiteral("ĹŻ"), explorer}));
    // A UTF-8 sequence cut off at the end is not valid UTF-8.
    EXPECT_EQ(ParseLanguageBytes("ok\n\xc5"), (QStringList{"ok", QStringLiteral("Ĺ")}));
    // What follows line 155 is ignored, also when deciding the encoding.
    const QStringList read = ParseLanguageBytes(Lines(154) + explorerUtf8 + "\n\xff\xfe\n");
    ASSERT_EQ(read.size(), 155);
    EXPECT_EQ(read.last(), explorer);
}

// A path that does not exist and a path that is a directory both give no value; a real file yields
// its entries, with CR LF removed and trailing spaces kept.
TEST(LanguageFile, MissingOrUnreadableFileGivesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(ReadLanguageFile(dir.filePath("EN.txt")).has_value());
    EXPECT_FALSE(ReadLanguageFile(dir.path()).has_value());

    QFile file(dir.filePath("CZ.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(explorer1250 + "\r\nJazyk: \r\n");
    file.close();
    EXPECT_EQ(ReadLanguageFile(file.fileName()), (QStringList{explorer, "Jazyk: "}));
}

// Each file is read under PeakMemoryGrowthKiB. A refused file must give no lines and a problem
// text that names the limit. For every case the peak growth must stay under 4 MiB (4 * 1024 KiB),
// which shows that oversized files are turned away before their contents are loaded. A file of
// exactly MaxLanguageFileSize bytes is still accepted.
TEST(LanguageFile, FilesLargerThanAnyLanguageFileAreRefusedUnread) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The QFile closes when the lambda returns, so the bytes are on disk before the path is handed
    // to the reader.
    const auto write = [&](const QString& name, const QByteArray& line, int count) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < count; ++i)
            file.write(line);
        return file.fileName();
    };
    // First the one that would show in memory: 256 MB that take no room on
    // the disk.
    const QString sparse = dir.filePath("sparse.txt");
    ASSERT_TRUE(MakeSparseFile(sparse, 256 * 1024 * 1024));
    const struct {
        const char* name;
        QString path;
        bool refused;
    } cases[] = {
        {"256 MB", sparse, true},
        {"10 MB of text", write("ten.txt", QByteArray(1023, 'a') + '\n', 10 * 1024), true},
        {"100,000 lines", write("lines.txt", "x\n", 100000), true},
        {"one byte over the limit", write("over.txt", "y", int(MaxLanguageFileSize) + 1), true},
        {"at the limit", write("at.txt", "z", int(MaxLanguageFileSize)), false},
    };
    for (const auto& c : cases) {
        QString problem;
        std::optional<QStringList> lines;
        // grown is in KiB and covers only the call made inside the lambda.
        const long grown = PeakMemoryGrowthKiB([&] { lines = ReadLanguageFile(c.path, &problem); });
        EXPECT_EQ(lines.has_value(), !c.refused) << c.name;
        EXPECT_EQ(problem.contains(QStringLiteral("is larger than the %1 bytes").arg(MaxLanguageFileSize)), c.refused)
            << c.name << ": " << problem.toStdString();
        EXPECT_LT(grown, 4 * 1024) << c.name;
    }
}

// The first candidate is LNG/<code>.txt beside the executable, and the second lies under a
// share/telvorin-controller data folder. A code that is not one of the three becomes EN, so a
// path-like code can only ever name EN.txt. XDG_DATA_HOME is set just for the last check and then
// removed again.
TEST(LanguageFile, CandidatesStartBesideTheExecutableThenTheDataFolders) {
    const QStringList candidates = LanguageFileCandidates("english");
    ASSERT_GE(candidates.size(), 2);
    EXPECT_EQ(candidates.first(), QDir::cleanPath(QCoreApplication::applicationDirPath() + "/LNG/EN.txt"));
    EXPECT_TRUE(candidates[1].endsWith("/share/telvorin-controller/LNG/EN.txt")) << candidates[1].toStdString();
    for (const QString& path : LanguageFileCandidates("../../etc/passwd"))
        EXPECT_TRUE(path.endsWith("/LNG/EN.txt")) << path.toStdString();
    // The user's data folder is among them.
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    EXPECT_TRUE(LanguageFileCandidates("DE").contains(dataHome.path() + "/telvorin-controller/LNG/DE.txt"));
    qunsetenv("XDG_DATA_HOME");
}

// All three shipped files must read as exactly 155 entries. The Czech file is also checked byte by
// byte, because parsing alone cannot tell 1250 from UTF-8. 155 CR LF pairs together with 155 lone
// CR and 155 lone LF bytes means that every CR is paired with an LF.
TEST(LanguageFile, ShippedFilesHave155LinesWithTheSameRoles) {
    QMap<QString, QStringList> files;
    for (const char* code : {"CZ", "EN", "DE"}) {
        const auto lines = ReadLanguageFile(SourceFile(QStringLiteral("LNG/%1.txt").arg(code)));
        ASSERT_TRUE(lines.has_value()) << code;
        ASSERT_EQ(lines->size(), 155) << code;
        files[code] = *lines;
    }
    // The Czech file is Windows-1250 with CR LF line ends, byte for byte: a
    // UTF-8 file would read the same and must not pass.
    QFile czech(SourceFile("LNG/CZ.txt"));
    ASSERT_TRUE(czech.open(QIODevice::ReadOnly));
    const QByteArray bytes = czech.readAll();
    EXPECT_TRUE(bytes.contains(explorer1250 + "\r\n"));
    EXPECT_FALSE(bytes.contains(explorerUtf8));
    EXPECT_EQ(bytes.count("\r\n"), 155);
    EXPECT_EQ(bytes.count('\n'), 155) << "a line end without its CR";
    EXPECT_EQ(bytes.count('\r'), 155) << "a CR without its LF";
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The designed captions.
    EXPECT_EQ(files["CZ"][28], explorer);
    EXPECT_EQ(files["CZ"][0], QStringLiteral("Nastavení"));
    EXPECT_EQ(files["CZ"][74], QStringLiteral("Jazyk: "));
    EXPECT_EQ(files["CZ"][152], QStringLiteral("Nový záznam"));
    EXPECT_EQ(files["EN"][0], "Settings");
    EXPECT_EQ(files["DE"][9], QStringLiteral("Größe"));

    // Prefixes and suffixes of composed texts keep their spacing in every
    // language; every entry has a text.
    for (const QStringList& lines : files) {
        for (int n = 1; n <= 155; ++n) {
            const QString& entry = lines[n - 1];
            const bool prefix = QList<int>{6, 7, 33, 34, 47, 63, 66, 75, 83}.contains(n);
            const bool suffix = n == 53 || n == 55;
            EXPECT_FALSE(entry.isEmpty()) << n;
            EXPECT_EQ(entry.endsWith(' '), prefix) << n << " " << entry.toStdString();
            EXPECT_EQ(entry.startsWith(' '), suffix) << n << " " << entry.toStdString();
        }
    }
}
