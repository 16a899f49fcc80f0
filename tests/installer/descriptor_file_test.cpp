// SPDX-License-Identifier: GPL-3.0-or-later
// Descriptors made from archives that the test builds: the manifest found
// whatever its case and separator, the descriptor written beside the
// archive, nothing else in the folder touched, nothing left behind on failure.
#include "installer/codec/manifest_member.h"
#include "installer/descriptor_file.h"
#include "support/hostile_files.h"
#include "support/zip_maker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The manifest ends its lines with CRLF, so the lines added to the descriptor must end the same
// way.
const QByteArray Manifest = "Manifest-Version: 1.0\r\nMIDlet-Name: Hra\r\n";

// A file that cannot be read gives "<missing>", so a comparison fails with a visible value instead
// of matching empty data.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here only returns from this helper; the test carries on.
void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class DescriptorFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    // The descriptor is the manifest plus the archive's bare file name and its size on disk; a
    // manifest with no CRLF, such as the UTF-8 one below, gets "\n" endings.
    QByteArray expected(const QString& jar, const QByteArray& manifest = Manifest) const {
        const QByteArray end = manifest.contains("\r\n") ? "\r\n" : "\n";
        return manifest + "MIDlet-Jar-URL: " + QFileInfo(jar).fileName().toUtf8() + end +
               "MIDlet-Jar-Size: " + QByteArray::number(QFileInfo(jar).size()) + end;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DescriptorFileTest, ManifestFoundWhateverItsCaseAndSeparator) {
    const struct {
        const char* stored;
        bool store;
    } cases[] = {{"META-INF/MANIFEST.MF", false}, {"meta-inf\\manifest.mf", false}, {"Meta-Inf/Manifest.mf", true}};
    for (const auto& c : cases) {
        const QString jar = path(QStringLiteral("hra.jar"));
        // Each case rewrites the same archive and descriptor, so after all three only two files
        // remain.
        ASSERT_TRUE(MakeZip(jar, {{"Hra.class", QByteArray(300, 'c')}, {c.stored, Manifest}}, c.store));
        const DescriptorOutcome outcome = CreateDescriptor(jar, path(QStringLiteral("hra.jad")));
        EXPECT_TRUE(outcome.created()) << c.stored;
        EXPECT_EQ(ReadFile(path(QStringLiteral("hra.jad"))), expected(jar)) << c.stored;
    }
    EXPECT_EQ(entries(), QStringList({"hra.jad", "hra.jar"}));
}

// The lookalike comes first in the archive, yet the member with the exact name is the one read.
TEST_F(DescriptorFileTest, TheExactNameWinsOverALookalike) {
    const QString jar = path(QStringLiteral("hra.jar"));
    ASSERT_TRUE(MakeZip(jar, {{"meta-inf/manifest.mf", "MIDlet-Name: Stale\n"}, {"META-INF/MANIFEST.MF", Manifest}}));
    EXPECT_EQ(ReadManifestMember(jar), std::optional<QByteArray>(Manifest));
}

TEST_F(DescriptorFileTest, ReplacesADescriptorAndLeavesTheUsersManifestAlone) {
    // Non-ASCII names: the URL line carries the file name as UTF-8.
    const QString jar = path(QStringLiteral("Čtverce.jar"));
    const QString jad = path(QStringLiteral("Čtverce.jad"));
    const QByteArray utf8 = "MIDlet-Name: Čtverce\nMIDlet-Vendor: Žluťoučký kůň\n";
    ASSERT_TRUE(MakeZip(jar, {{"META-INF/MANIFEST.MF", utf8}}));
    WriteFile(jad, "old descriptor");
    WriteFile(path(QStringLiteral("manifest.mf")), "the user's own");
    WriteFile(path(QStringLiteral("MANIFEST.MF")), "another of the user's");
    ASSERT_TRUE(CreateDescriptor(jar, jad).created());
    EXPECT_EQ(ReadFile(jad), expected(jar, utf8));
    EXPECT_EQ(ReadFile(path(QStringLiteral("manifest.mf"))), "the user's own");
    EXPECT_EQ(ReadFile(path(QStringLiteral("MANIFEST.MF"))), "another of the user's");
    // The archive, the descriptor and both of the user's files; the two manifests count as
    // separate files only on a case-sensitive file system.
    EXPECT_EQ(entries().size(), 4);
}

TEST_F(DescriptorFileTest, NoDescriptorFromABadArchive) {
    const QString jad = path(QStringLiteral("hra.jad"));
    // A manifest.mf beside the archive must not be taken for the result.
    WriteFile(path(QStringLiteral("manifest.mf")), Manifest);

    // An archive whose manifest is stored under another name.
    ASSERT_TRUE(MakeZip(path(QStringLiteral("none.jar")), {{"Hra.class", "x"}, {"META-INF/OTHER.MF", Manifest}}));
    WriteFile(path(QStringLiteral("text.jar")), "not an archive at all");
    // A stored member with one byte changed: its CRC no longer matches.
    ASSERT_TRUE(MakeZip(path(QStringLiteral("damaged.jar")), {{"META-INF/MANIFEST.MF", Manifest}}, true));
    QByteArray damaged = ReadFile(path(QStringLiteral("damaged.jar")));
    // The member is stored, so its text appears as is in the file; changing one letter keeps the
    // size but breaks the CRC, and a zip never begins with this text, so the position is above
    // zero.
    const qsizetype at = damaged.indexOf("MIDlet-Name");
    ASSERT_GT(at, 0);
    damaged[at] = 'm';
    WriteFile(path(QStringLiteral("damaged.jar")), damaged);
    // A member larger than any manifest.
    ASSERT_TRUE(MakeZip(path(QStringLiteral("huge.jar")),
                        {{"META-INF/MANIFEST.MF", QByteArray(MaxManifestSize + 1, 'a')}}));

    // missing.jar is never made; every case must leave no descriptor behind.
    for (const char* jar : {"none.jar", "text.jar", "damaged.jar", "huge.jar", "missing.jar"}) {
        EXPECT_EQ(CreateDescriptor(path(QString::fromLatin1(jar)), jad).kind, DescriptorOutcome::Kind::NoManifest)
            << jar;
        EXPECT_FALSE(QFileInfo::exists(jad)) << jar;
    }
    // The manifest.mf beside the archives is never read as the result and never changed.
    EXPECT_EQ(ReadFile(path(QStringLiteral("manifest.mf"))), Manifest);
}

// Archives made to exhaust memory, or no archive at all: refused with a
// reason, and never inflated in full.
TEST_F(DescriptorFileTest, HostileArchivesAreRefusedWithoutInflatingThem) {
    const qint64 bomb = 64 * 1024 * 1024;
    ASSERT_TRUE(MakeZipBomb(path(QStringLiteral("bomb.jar")), "META-INF/MANIFEST.MF", bomb));
    ASSERT_TRUE(MakeZipBomb(path(QStringLiteral("liar.jar")), "META-INF/MANIFEST.MF", bomb, 100));
    WriteFile(path(QStringLiteral("text.jar")), "not an archive at all");
    const struct {
        const char* jar;
        QString reason;
    } cases[] = {
        {"bomb.jar", QStringLiteral("inflates to %1 bytes, more than the %2").arg(bomb).arg(MaxManifestSize)},
        {"liar.jar", QStringLiteral("is damaged")},
        {"text.jar", QStringLiteral("cannot be opened as a zip archive: Not a zip archive")},
    };
    const QString jad = path(QStringLiteral("hra.jad"));
    for (const auto& c : cases) {
        DescriptorOutcome outcome;
        // Memory growth is measured only while the descriptor is being made.
        const long grown = PeakMemoryGrowthKiB([&] { outcome = CreateDescriptor(path(QString::fromLatin1(c.jar)), jad); });
        EXPECT_EQ(outcome.kind, DescriptorOutcome::Kind::NoManifest) << c.jar;
        EXPECT_TRUE(outcome.detail.contains(c.reason)) << c.jar << ": " << outcome.detail.toStdString();
        // Each reason names the archive it is about.
        EXPECT_TRUE(outcome.detail.contains(QString::fromLatin1(c.jar))) << c.jar;
        // 8 MiB, an eighth of the 64 MiB the bomb would inflate to.
        EXPECT_LT(grown, 8 * 1024) << c.jar;
        EXPECT_FALSE(QFileInfo::exists(jad)) << c.jar;
    }
}

TEST_F(DescriptorFileTest, AnUnwritableFolderIsReported) {
    const QString jar = path(QStringLiteral("hra.jar"));
    ASSERT_TRUE(MakeZip(jar, {{"META-INF/MANIFEST.MF", Manifest}}));
    // The target folder does not exist, so the descriptor cannot be written.
    const DescriptorOutcome outcome = CreateDescriptor(jar, path(QStringLiteral("no/such/folder/hra.jad")));
    EXPECT_EQ(outcome.kind, DescriptorOutcome::Kind::CannotWrite);
    EXPECT_FALSE(outcome.detail.isEmpty());
}
