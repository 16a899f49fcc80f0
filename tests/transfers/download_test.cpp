// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads from the simulated phone: the file is framed by the OBEX length
// of each response, streamed into a temporary file beside the target and
// renamed into place only when complete.
#include "common/chyba.h"
#include "obex/codec/obex_requests.h"
#include "transfer_rig.h"

namespace {

// The fixture adds nothing to TransferRig. Its tests are parameterised by the line setting.
class DownloadTest : public TransferRig {};

TEST_P(DownloadTest, FilesOfEdgeSizesArriveByteIdentical) {
    // The sizes sit just below, at and just above 4096 and 8192, alongside an empty file and one
    // of 100 KiB.
    const QList<qint64> sizes = {0, 1, 4095, 4096, 4097, 8192, 8193, 100 * 1024};
    for (const qint64 size : sizes)
        writeFile(onPhone(QStringLiteral("mmc/Data/f%1.bin").arg(size)), pattern(size, int(size)));
    startPhone();
    openFolder({"mmc", "Data"});

    for (const qint64 size : sizes) {
        const QString name = QStringLiteral("f%1.bin").arg(size);
        EXPECT_EQ(failureOf([&] { transfers.DownloadToPC({name, host.folder, {}}); }), "<none>") << size;
        EXPECT_EQ(readFile(onComputer(name)), pattern(size, int(size))) << size;
    }
    // With nothing excluded, leftovers should find exactly the eight downloaded files. A temporary
    // file left beside one of them would raise the count.
    EXPECT_EQ(leftovers(computer.path(), {}).size(), sizes.size());  // no temporary file stays
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join("|").toStdString();
    EXPECT_EQ(state.transferDialog, nullptr);
}

TEST_P(DownloadTest, NamesWithAmpersandAndCzechLetters) {
    // Each file holds its own name in UTF-8, so a mix-up between names would show in the contents.
    const QStringList names = {QStringLiteral("a&b.txt"), QString::fromUtf8("Píseň žluťoučká.mid")};
    for (const QString& name : names)
        writeFile(onPhone("user/" + name), name.toUtf8());
    startPhone();
    openFolder({"user"});
    for (const QString& name : names) {
        EXPECT_EQ(failureOf([&] { transfers.DownloadToPC({name, host.folder, {}}); }), "<none>");
        EXPECT_EQ(readFile(onComputer(name)), name.toUtf8());
    }
}

TEST_P(DownloadTest, MissingFileAsksWhetherToGoOn) {
    startPhone();
    openFolder({"mmc"});
    // A file of the same name already on the computer must survive both answers.
    writeFile(onComputer("gone.txt"), "kept");

    prompt.yesNoAnswers = {true};  // skip it and go on
    EXPECT_EQ(failureOf([&] { transfers.DownloadToPC({"gone.txt", host.folder, {}}); }), "<none>");
    ASSERT_EQ(prompt.questions.size(), 1);
    EXPECT_TRUE(prompt.questions[0].startsWith("line 83 gone.txt")) << prompt.questions[0].toStdString();

    // Answering no turns the missing file into a failure, and the existing file is still left as
    // it was.
    prompt.yesNoAnswers = {false};
    EXPECT_TRUE(failureOf([&] { transfers.DownloadToPC({"gone.txt", host.folder, {}}); }).startsWith("line 82 "));
    EXPECT_EQ(readFile(onComputer("gone.txt")), "kept");
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join("|").toStdString();  // a refusal, not a broken line
}

TEST_P(DownloadTest, ExistingFileIsReplacedWithoutQuestion) {
    writeFile(onPhone("mmc/a.txt"), "new contents");
    writeFile(onComputer("a.txt"), "old");
    startPhone();
    openFolder({"mmc"});
    EXPECT_EQ(failureOf([&] { transfers.DownloadToPC({"a.txt", host.folder, {}}); }), "<none>");
    EXPECT_EQ(readFile(onComputer("a.txt")), "new contents");
    EXPECT_TRUE(prompt.questions.isEmpty());
}

TEST_P(DownloadTest, LineCutKeepsTheOldFileAndLeavesNoPartOne) {
    const QByteArray contents = pattern(20000);
    writeFile(onPhone("mmc/big.bin"), contents);
    writeFile(onComputer("big.bin"), "old");
    // Cut in the set-up, inside the first response, and between packets.
    for (const qint64 cut : {qint64(30), qint64(200), qint64(4200), qint64(9000)}) {
        SCOPED_TRACE(cut);
        // Each cut starts from a freshly started phone and a newly opened folder, so one cut does
        // not carry into the next.
        phone.stop();
        startPhone();
        openFolder({"mmc"});
        phone.faults().dropAfter(cut, true);
        prompt.errors.clear();
        EXPECT_TRUE(failureOf([&] { transfers.DownloadToPC({"big.bin", host.folder, {}}); }).startsWith("line 82"));
        // Whatever point the line was cut at, the old file keeps its contents and nothing else is
        // left beside it.
        EXPECT_EQ(readFile(onComputer("big.bin")), "old");
        EXPECT_EQ(leftovers(computer.path(), {"big.bin"}), QStringList());
        // Reported once, through the error path: the link is offline.
        EXPECT_EQ(prompt.errors.size(), 1) << prompt.errors.join("|").toStdString();
        EXPECT_EQ(view.panels[1], LanguageText(LangLine::Offline));  // "Offline" in the window's language
        EXPECT_EQ(state.transferDialog, nullptr);
        EXPECT_TRUE(state.linkReady);
    }
}

TEST_P(DownloadTest, NamesThatWouldLeaveTheFolderAreRefused) {
    startPhone();
    openFolder({"mmc"});
    // A parent reference, a bare "..", a backslash and a control character must each be refused.
    for (const QString& name : {QString("../x"), QString(".."), QString("a\\b"), QString("a\x01")}) {
        const QString failure = failureOf([&] { transfers.DownloadToPC({name, host.folder, {}}); });
        EXPECT_NE(failure, "<none>") << name.toStdString();
    }
    EXPECT_TRUE(host.results.isEmpty());  // refused before any dialog
    // Nothing at all reached the phone, so the name is checked before the line is used.
    EXPECT_TRUE(sentToPhone().isEmpty());
}

TEST_P(DownloadTest, RefusedFolderStopsBeforeTheFile) {
    writeFile(onPhone("mmc/a.txt"), "parent's file");
    startPhone();
    // "Missing" does not exist on the phone, so entering it is refused.
    openFolder({"mmc", "Missing"});
    // The failure carries the phone's response code, and the file was neither written on the
    // computer nor requested from the phone.
    EXPECT_TRUE(failureOf([&] { transfers.DownloadToPC({"a.txt", host.folder, {}}); }).contains("0xC4"));
    EXPECT_FALSE(QFile::exists(onComputer("a.txt")));
    EXPECT_FALSE(sentToPhone().contains(Obex::GetFileRequest("a.txt")));
}

// Each test runs once for every entry of LineSettings and is named after that setting.
INSTANTIATE_TEST_SUITE_P(Lines, DownloadTest, testing::ValuesIn(LineSettings), LineSettingName);

}  // namespace
