// SPDX-License-Identifier: GPL-3.0-or-later
// Delete, rename and new folder on the simulated phone, each checked in the
// bytes the phone received, and each refusal reported as a failure.
#include "common/chyba.h"
#include "transfer_rig.h"

namespace {

class FileOperationsTest : public TransferRig {
protected:
    QString remove(const QString& name) {
        return failureOf([&] { transfers.DeletePhoneEntry({name}); });
    }
    QString rename(const QString& from, const QString& to) {
        return failureOf([&] { transfers.MovePhoneEntry({from, to}); });
    }
};

// Spaces are removed before the hex is read, so expected bytes can be written in groups. For
// example, "AB CD" becomes the two bytes 0xAB and 0xCD.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

TEST_P(FileOperationsTest, DeleteSendsTheNameAndListsTheFolderAgain) {
    writeFile(onPhone("user/a.txt"), "a");
    writeFile(onPhone("user/b.txt"), "b");
    phonesim::SimulatorOptions options;
    // 64 << 20 and 32 << 20 are 64 MiB and 32 MiB. The figures checked below show the 32 MiB as
    // free and the 64 MiB as total.
    options.user = {64 << 20, 32 << 20};
    startPhone(options);
    openFolder({"user"});
    EXPECT_EQ(remove("a.txt"), "<none>");
    // The exact request bytes must appear somewhere in what the phone received.
    EXPECT_TRUE(sentToPhone().contains(hex("82 00 17 CB 633A119B 01 000F 0061 002E 0074 0078 0074 0000")));
    EXPECT_FALSE(QFile::exists(onPhone("user/a.txt")));
    EXPECT_TRUE(QFile::exists(onPhone("user/b.txt")));
    ASSERT_EQ(listing.documents.size(), 1);
    // The one listing made after the delete no longer names a.txt.
    EXPECT_FALSE(listing.documents[0].contains("a.txt"));
    // The memory label is read again first: free bytes, then the total.
    const QList<std::tuple<Obex::MemoryRoot, std::uint32_t, std::uint32_t>> userFigures = {
        {Obex::MemoryRoot::User, 32u << 20, 64u << 20}};
    EXPECT_EQ(listing.figures, userFigures);
    EXPECT_EQ(state.memoryFreeBytes, 32 << 20);

    // With further rows still to delete, the dialog closes without a listing.
    host.listAfter = false;
    EXPECT_EQ(remove("b.txt"), "<none>");
    // The count stays at one, so the second delete added no listing.
    EXPECT_EQ(listing.documents.size(), 1);
}

TEST_P(FileOperationsTest, RenameSendsBothFullPaths) {
    writeFile(onPhone("user/a"), "a");
    startPhone();
    openFolder({"user"});
    EXPECT_EQ(rename("a", "b"), "<none>");
    // Both names go out as full paths from the phone's top level.
    EXPECT_TRUE(sentToPhone().contains(hex("82 0031 CB 633A119B 4C 0029 34 04 6D6F7665 "
                                           "35 0E 002F 0075 0073 0065 0072 002F 0061 "
                                           "36 0E 002F 0075 0073 0065 0072 002F 0062")));
    EXPECT_EQ(readFile(onPhone("user/b")), "a");
    EXPECT_EQ(listing.documents.size(), 1);
}

TEST_P(FileOperationsTest, NewFolderIsCreatedEnteredAndListed) {
    startPhone();
    openFolder({"mmc"});
    EXPECT_EQ(failureOf([&] { transfers.CreatePhoneFolder({"Nova"}); }), "<none>");
    EXPECT_TRUE(sentToPhone().contains(hex("85 0017 00 00 CB 633A119B 01 000D 004E 006F 0076 0061 0000")));
    EXPECT_TRUE(QFileInfo(onPhone("mmc/Nova")).isDir());
    // The program's current folder moves into the new one only once the phone has created it.
    EXPECT_EQ(state.moPath.components(), QStringList({"mmc", "Nova"}));
    EXPECT_EQ(state.moPath.depth(), 3);
    ASSERT_EQ(listing.documents.size(), 1);
    EXPECT_FALSE(listing.documents[0].contains("<file"));  // the new, empty folder
}

TEST_P(FileOperationsTest, RefusalsAreFailuresAndChangeNothing) {
    writeFile(onPhone("mmc/a.txt"), "a");
    writeFile(onPhone("mmc/b.txt"), "b");
    QDir().mkpath(onPhone("mmc/Sub"));
    writeFile(onPhone("mmc/Sub/x.txt"), "x");
    startPhone();

    openFolder({"mmc"});
    // The phone does not rename over an existing entry.
    EXPECT_TRUE(rename("a.txt", "b.txt").startsWith("line 82 The phone refused to rename"));
    EXPECT_EQ(readFile(onPhone("mmc/a.txt")), "a");
    EXPECT_EQ(readFile(onPhone("mmc/b.txt")), "b");

    // Deleting a name that does not exist is reported as a failure beginning with this message.
    EXPECT_TRUE(remove("nothing.txt").startsWith("Kopírování přerušeno!"));

    // A folder that cannot be entered: nothing is done in the one above it.
    openFolder({"mmc", "Sub"});
    // The phone is made to refuse a folder change. The delete then fails with that code, and a.txt
    // in mmc stays.
    phone.faults().refuseRequest(2, 0xC3, "SETPATH");
    EXPECT_TRUE(remove("a.txt").contains("0xC3"));
    EXPECT_TRUE(QFile::exists(onPhone("mmc/a.txt")));
    phone.faults().refuseRequest(3, 0xC3, "SETPATH");  // the one that creates
    EXPECT_TRUE(failureOf([&] { transfers.CreatePhoneFolder({"New"}); }).contains("0xC3"));
    EXPECT_EQ(state.moPath.components(), QStringList({"mmc", "Sub"}));  // changed only when the phone agrees

    // None of the refused operations produced a listing.
    EXPECT_TRUE(listing.documents.isEmpty());
    // Refusals come back as failures, not as error messages.
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join("|").toStdString();
}

TEST_P(FileOperationsTest, NothingIsChangedAtThePhonesTopLevel) {
    startPhone();
    // At the top level, rename and new folder fail and the delete succeeds without doing anything.
    // No window opens and no byte goes out.
    openFolder({});
    EXPECT_NE(rename("mmc", "x"), "<none>");
    EXPECT_NE(failureOf([&] { transfers.CreatePhoneFolder({"x"}); }), "<none>");
    EXPECT_EQ(remove("mmc"), "<none>");  // the delete does nothing there
    EXPECT_TRUE(host.results.isEmpty());
    EXPECT_TRUE(sentToPhone().isEmpty());
}

TEST_P(FileOperationsTest, APortThatCannotBeOpenedIsReportedOnceAndNothingRuns) {
    startPhone();
    openFolder({"mmc"});
    // The port is pointed at a device name that does not exist.
    engine.port.Port = QStringLiteral("/dev/no-such-port");
    EXPECT_NE(failureOf([&] { transfers.CreatePhoneFolder({"x"}); }), "<none>");
    // The operation's window ends cancelled exactly once, and the single error names FormCreate.
    EXPECT_EQ(host.results, QList<int>({WindowResult::Cancelled}));
    EXPECT_EQ(prompt.errors.size(), 1) << prompt.errors.join("|").toStdString();
    EXPECT_TRUE(prompt.errors.value(0).contains("FormCreate"));
    // The current folder stays where it was, since nothing ran.
    EXPECT_EQ(state.moPath.components(), QStringList({"mmc"}));
    EXPECT_TRUE(sentToPhone().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, FileOperationsTest, testing::ValuesIn(LineSettings), LineSettingName);

}  // namespace
