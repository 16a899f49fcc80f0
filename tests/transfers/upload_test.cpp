// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads to the simulated phone: blocks under the temporary "~" name, the
// attributes, then the old file removed and the new one renamed into place.
#include "common/chyba.h"
#include "obex/codec/obex_requests.h"
#include "transfer_rig.h"

namespace {

// Uploads go through PhoneTransfers into the folder set by openFolder, and each starts the
// transfer dialog through HeadlessHost, which records the dialog's result in host.results.
class UploadTest : public TransferRig {
protected:
    // Uploads the computer file `name` into the open phone folder.
    QString upload(const QString& name) {
        return failureOf([&] { transfers.NahratSoubor({name, host.folder}); });
    }
    // Lists the temporary upload names, those starting with "~", hidden ones included, so a test
    // can check none are left behind.
    QStringList tildeFiles(const QString& phoneFolder) {
        return QDir(onPhone(phoneFolder)).entryList({"~*"}, QDir::Files | QDir::Hidden);
    }
};

TEST_P(UploadTest, FilesOfEdgeSizesArriveWholeWithTheirAttributes) {
    startPhone();
    openFolder({"mmc", "Up"});
    QDir().mkpath(onPhone("mmc/Up"));
    // An empty file, sizes at and one byte past 4096, and a larger one; seeding pattern with the
    // size gives each file different bytes.
    for (const qint64 size : {qint64(0), qint64(4096), qint64(4097), qint64(100 * 1024)}) {
        SCOPED_TRACE(size);
        const QString name = QStringLiteral("f%1.bin").arg(size);
        writeFile(onComputer(name), pattern(size, int(size)));
        EXPECT_EQ(upload(name), "<none>");
        EXPECT_EQ(readFile(onPhone("mmc/Up/" + name)), pattern(size, int(size)));
        // Each upload is expected to end with the same attribute value set on the phone file.
        EXPECT_EQ(phone.attributes("/mmc/Up/" + name), QByteArray("\"RWD\"\"R\""));
    }
    EXPECT_EQ(tildeFiles("mmc/Up"), QStringList());
    EXPECT_EQ(listing.documents.size(), 4);  // the phone pane is listed again after each
    EXPECT_TRUE(prompt.errors.isEmpty()) << prompt.errors.join("|").toStdString();
}

TEST_P(UploadTest, ReplacesAnExistingPhoneFileOnlyOnceTheNewOneIsComplete) {
    writeFile(onPhone("user/a.txt"), "old");
    writeFile(onComputer("a.txt"), "new");
    startPhone();
    openFolder({"user"});
    EXPECT_EQ(upload("a.txt"), "<none>");
    EXPECT_EQ(readFile(onPhone("user/a.txt")), "new");
    // The old file goes after the attributes of the new one, before the rename.
    const QByteArray sent = sentToPhone();
    // The attributes request must be found after the first byte of the log, and the request
    // matched by the hex bytes must come later still.
    const qsizetype attributes = sent.indexOf(Obex::PutAttributesRequest("a.txt.tmp"));
    const qsizetype deleteOld = sent.indexOf(QByteArray::fromHex("820017cb633a119b01000f0061002e00740078007400 00").replace(' ', ""));
    ASSERT_GT(attributes, 0);
    EXPECT_GT(deleteOld, attributes);
}

TEST_P(UploadTest, PathOfSeventyOneCharactersIsTakenSeventyTwoIsNot) {
    startPhone();
    // "mmc\" + folder + "\" + "x.txt" = 71 characters.
    const QString folder(71 - 4 - 1 - 5, QLatin1Char('d'));
    QDir().mkpath(onPhone("mmc/" + folder));
    writeFile(onComputer("x.txt"), "x");
    writeFile(onComputer("xy.txt"), "xy");
    openFolder({"mmc", folder});
    EXPECT_EQ(upload("x.txt"), "<none>");
    EXPECT_EQ(readFile(onPhone("mmc/" + folder + "/x.txt")), "x");

    // Only the second upload's traffic stays in the log, so the empty check below covers just the
    // refused path.
    phone.log().clear();
    // The rig sets every language line to "line N ", so a failure is recognised by the number of
    // the line it uses.
    EXPECT_EQ(upload("xy.txt"), "line 87 ");
    EXPECT_EQ(host.results.last(), WindowResult::PathTooLong);
    // A path that is too long is refused before any byte reaches the phone.
    EXPECT_TRUE(sentToPhone().isEmpty());
}

TEST_P(UploadTest, FreeSpaceEqualToTheSizeIsEnoughOneByteLessIsNot) {
    phonesim::SimulatorOptions options;
    // The second figure, 5000, equals the size of fits.bin; over.bin is one byte larger.
    options.mmc = {1 << 20, 5000};
    startPhone(options);
    openFolder({"mmc"});
    writeFile(onComputer("fits.bin"), pattern(5000));
    writeFile(onComputer("over.bin"), pattern(5001));
    EXPECT_EQ(upload("fits.bin"), "<none>");
    EXPECT_EQ(readFile(onPhone("mmc/fits.bin")), pattern(5000));

    phone.log().clear();
    EXPECT_TRUE(upload("over.bin").startsWith("line 84 "));
    EXPECT_EQ(host.results.last(), WindowResult::NoSpace);
    EXPECT_FALSE(sentToPhone().contains(QByteArray::fromHex("c3") + QByteArray::fromHex("00001389")));
    // The free figure held in the link state is expected to read 5000 after the refused upload.
    EXPECT_EQ(state.memoryFreeBytes, 5000);
    EXPECT_TRUE(tildeFiles("mmc").isEmpty());
}

TEST_P(UploadTest, LineCutDuringAnOverwriteKeepsTheOldFileOnBothSides) {
    const QByteArray fresh = pattern(12000, 3);
    writeFile(onComputer("keep.bin"), fresh);
    // In the set-up, inside the first block, in a later block, in the
    // attributes and in the rename.
    for (const qint64 cut : {qint64(20), qint64(1000), qint64(9000), qint64(12150), qint64(12300)}) {
        SCOPED_TRACE(cut);
        writeFile(onPhone("mmc/keep.bin"), "old");
        // Each cut starts over with a fresh simulator and the "old" phone file, so a line dropped
        // in an earlier round cannot carry over.
        phone.stop();
        startPhone();
        openFolder({"mmc"});
        // The line drops once the phone has received `cut` bytes of this upload.
        phone.faults().dropAfterReceived(cut, true);
        prompt.errors.clear();
        const QString failure = upload("keep.bin");
        // A cut past the end of the upload's traffic does not disturb it, and the new file simply
        // arrives.
        if (failure == "<none>") {
            EXPECT_EQ(readFile(onPhone("mmc/keep.bin")), fresh);  // the cut came after the rename
            continue;
        }
        EXPECT_TRUE(failure.startsWith("line 82")) << failure.toStdString();
        // The old file goes only once the new one is complete under its
        // temporary name: one of the two is always whole on the phone.
        const QByteArray onThePhone = readFile(onPhone("mmc/keep.bin"));
        if (onThePhone != "old") {
            EXPECT_EQ(readFile(onPhone("mmc/~keep.bin.tmp")), fresh);
        }
        EXPECT_EQ(readFile(onComputer("keep.bin")), fresh);
        // The lost link is reported exactly once, the status panel reads offline, and the dialog
        // is gone.
        EXPECT_EQ(prompt.errors.size(), 1) << prompt.errors.join("|").toStdString();
        EXPECT_EQ(view.panels[1], LanguageText(LangLine::Offline));  // "Offline"
        EXPECT_EQ(state.transferDialog, nullptr);
    }
}

TEST_P(UploadTest, RefusalsAreFailuresAndNothingHappensInTheParentFolder) {
    writeFile(onComputer("r.txt"), "data");
    startPhone();
    // nth picks which request the phone refuses and kind its type; in the "Sub" folder the second
    // request is the SETPATH into Sub and the fourth is the rename.
    const struct {
        const char* what;
        QStringList folder;
        int nth;
        quint8 code;
        const char* kind;
        const char* expected;
    } cases[] = {
        {"the first block", {"mmc"}, 1, 0xC3, "PUT", "line 82 The phone refused"},
        {"no room", {"mmc"}, 1, 0xCD, "PUT", "line 84 "},
        {"the folder", {"mmc", "Sub"}, 2, 0xC4, "SETPATH", "line 82 The phone refused SETPATH Sub"},
        {"the rename", {"mmc", "Sub"}, 4, 0xC3, "PUT", "line 82 The phone refused to rename"},
    };
    QDir().mkpath(onPhone("mmc/Sub"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openFolder(c.folder);
        phone.faults().refuseRequest(c.nth, c.code, c.kind);
        const QString failure = upload("r.txt");
        EXPECT_TRUE(failure.startsWith(c.expected)) << failure.toStdString();
        // Whatever is refused, the file must not appear in either the opened folder or its parent.
        EXPECT_FALSE(QFile::exists(onPhone("mmc/r.txt")));
        EXPECT_FALSE(QFile::exists(onPhone("mmc/Sub/r.txt")));
        EXPECT_TRUE(prompt.errors.isEmpty());  // the link stays up
        // Clearing the faults keeps one case's refusal from hitting the next upload.
        phone.faults().clear();
    }
}

TEST_P(UploadTest, CancelRemovesTheTemporaryFileFromThePhone) {
    writeFile(onComputer("c.bin"), pattern(40000));
    startPhone();
    openFolder({"mmc"});
    // The cancel is issued from the progress signal once 8192 of the 40000 bytes are done, so it
    // lands in the middle of the upload.
    host.onStart = [](TransferEngine& engine) {
        QObject::connect(&engine, &TransferEngine::progressChanged, &engine, [&engine](std::int64_t done, std::int64_t) {
            if (done >= 8192)
                engine.cancel();
        });
    };
    EXPECT_TRUE(upload("c.bin").startsWith("line 82"));
    EXPECT_EQ(host.results.last(), WindowResult::Cancelled);
    // Hidden entries are listed too, so any temporary file left on the phone would fail this
    // check.
    EXPECT_EQ(QDir(onPhone("mmc")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(prompt.errors.isEmpty());
}

// Every test runs once for each line setting; startPhone takes the baud rate and the echo choice
// from it.
INSTANTIATE_TEST_SUITE_P(Lines, UploadTest, testing::ValuesIn(LineSettings), LineSettingName);

}  // namespace
