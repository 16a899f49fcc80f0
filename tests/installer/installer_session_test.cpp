// SPDX-License-Identifier: GPL-3.0-or-later
// Installations against the simulated phone's installer line at each line
// setting: the files arrive whole, the closing question comes once, "go
// offline" only after the last block was accepted, and every failure ends
// the session with a message instead of a hang.
#include "installer/codec/brew_frame.h"
#include "installer/codec/brew_requests.h"
#include "installer/phone_folders.h"
#include "installer_rig.h"
#include "support/hostile_files.h"

namespace {

// Both requests are framed once when the file loads. The tests search the raw recorded traffic for
// these exact byte sequences, for example to check that a session ends with GoOfflineWire directly
// followed by RestartWire.
const QByteArray GoOfflineWire = FrameBrewRequest(GoOfflineRequest());
const QByteArray RestartWire = FrameBrewRequest(RestartRequest());

// On the phone's record of its installer line: how many requests had gone
// to the phone, and how many replies had come back, when "go offline"
// arrived. -1 when it never did.
std::pair<int, int> RequestsAndRepliesBeforeGoOffline(const QList<phonesim::LogEntry>& log) {
    // Each direction's bytes are joined across log entries, so a request split over several
    // entries is still found whole by indexOf.
    QByteArray toPhone;
    QByteArray fromPhone;
    for (const phonesim::LogEntry& entry : log) {
        if (entry.line != phonesim::Line::Installer)
            continue;
        // Replies are only collected, never searched. The search runs after each chunk sent to the
        // phone, so the reply count covers only replies logged before the chunk that completed "go
        // offline".
        if (entry.direction == phonesim::Direction::FromPhone) {
            fromPhone += entry.bytes;
            continue;
        }
        toPhone += entry.bytes;
        const qsizetype at = toPhone.indexOf(GoOfflineWire);
        // Both counts are occurrences of the byte 0x7E. Requests are counted only in the bytes
        // before the match, so "go offline" itself is not included. For example, 6 such bytes sent
        // before it and 6 received give {6, 6}, which the equality check in the archive test
        // accepts.
        if (at >= 0)
            return {int(toPhone.left(at).count('\x7E')), int(fromPhone.count('\x7E'))};
    }
    // This is reached when no chunk completed the "go offline" bytes, as when the user answers no.
    return {-1, -1};
}

}  // namespace

TEST_P(InstallerLineTest, JavaArchivesAndDescriptorsArriveWhole) {
    const struct {
        int archive;
        int descriptor;
        QByteArray folder;
    } cases[] = {
        {512, 200, PhoneFolders::Games},
        {600, 256, PhoneFolders::Applications},
        {76800, 600, PhoneFolders::Games},  // 300 blocks: the sequence goes round
    };
    // The simulated phone is not reset between cases, so its restart count carries over; each case
    // must raise it by exactly one.
    int restarts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        const QString name = QStringLiteral("hra%1").arg(c.archive);
        const QByteArray archive = FileBytes(c.archive, c.archive);
        const QByteArray descriptor = FileBytes(c.descriptor, c.descriptor);
        // Clearing the log keeps the request and reply count below to this case's traffic only.
        phone.log().clear();
        RecordingInstallerView view;
        auto s = session(view);
        s->jarPath = pcFile(name + QStringLiteral(".jar"), archive);
        s->jadPath = pcFile(name + QStringLiteral(".jad"), descriptor);
        s->targetName = c.folder;
        ASSERT_TRUE(RunToEnd(*s, view)) << view.errors.join(u'\n').toStdString();

        EXPECT_EQ(view.results, QList<int>{1});
        EXPECT_TRUE(view.errors.isEmpty()) << view.errors.join(u'\n').toStdString();
        EXPECT_EQ(view.questions, QStringList{QStringLiteral("line 155")});
        const QString folder = QString::fromUtf8(c.folder);
        EXPECT_TRUE(phoneFile(folder + name + QStringLiteral(".jar")) == archive);
        EXPECT_TRUE(phoneFile(folder + name + QStringLiteral(".jad")) == descriptor);
        const auto [requests, replies] = RequestsAndRepliesBeforeGoOffline(phone.log().entries());
        // More than two requests went out, and an equal number of replies shows that every one was
        // answered before "go offline" was sent.
        EXPECT_GT(requests, 2);
        EXPECT_EQ(replies, requests);
        // The restart is waited for rather than read at once, since it may be recorded after
        // RunToEnd has returned.
        EXPECT_TRUE(waitUntil([&] { return phone.installerRestarts() == restarts + 1; }));
        restarts = phone.installerRestarts();
        // The sent traffic must end with "go offline" then restart, with nothing after them.
        EXPECT_TRUE(sentToPhone().endsWith(GoOfflineWire + RestartWire));
        // The bar ends full on the descriptor.
        ASSERT_FALSE(view.progress.isEmpty());
        // The last progress pair equals (descriptor size, descriptor size), so the final report
        // belongs to the descriptor and shows it complete.
        EXPECT_EQ(view.progress.last(), std::make_pair(qint64(c.descriptor), qint64(c.descriptor)));
    }
}

// Both rounds run with nothing reset between them, so the second round meets the folders the first
// one created.
TEST_P(InstallerLineTest, ThemeInstalledTwiceMakesItsFoldersOnce) {
    const QByteArray theme = FileBytes(3000, 7);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RecordingInstallerView view;
        auto s = session(view);
        // The non-ASCII name checks that the name reaches the phone path unchanged.
        s->themePath = pcFile(QStringLiteral("Modrá.sdt"), theme);
        ASSERT_TRUE(RunToEnd(*s, view));
        EXPECT_EQ(view.results, QList<int>{1});
        EXPECT_TRUE(view.errors.isEmpty()) << view.errors.join(u'\n').toStdString();
        EXPECT_EQ(view.questions.size(), 1);
        EXPECT_TRUE(phoneFile(QStringLiteral("brew/mod/cmgr/pp/thm/usr/Modrá.sdt")) == theme);
    }
    // Both folder requests went out in each round; the second time the
    // phone said they were there, and the theme was written all the same.
    const QByteArray sent = sentToPhone();
    // The sent traffic spans both rounds, so a count of 2 means one folder request per round; the
    // session asks again even when the folder already exists.
    EXPECT_EQ(sent.count(FrameBrewRequest(MakeFolderRequest(PhoneFolders::ThemeParent))), 2);
    EXPECT_EQ(sent.count(FrameBrewRequest(MakeFolderRequest(PhoneFolders::ThemeUser))), 2);
}

TEST_P(InstallerLineTest, NoToTheQuestionLeavesThePhoneOnline) {
    RecordingInstallerView view;
    // Answering no still gives result 1 and writes the file; only the "go offline" bytes must be
    // absent.
    view.answer = false;
    auto s = session(view);
    s->themePath = pcFile(QStringLiteral("a.sdt"), FileBytes(10, 1));
    ASSERT_TRUE(RunToEnd(*s, view));
    EXPECT_EQ(view.results, QList<int>{1});
    EXPECT_EQ(phoneFile(QStringLiteral("brew/mod/cmgr/pp/thm/usr/a.sdt")), FileBytes(10, 1));
    EXPECT_FALSE(sentToPhone().contains(GoOfflineWire));
}

TEST_P(InstallerLineTest, AWriteReplyDuringTheQuestionIsIgnored) {
    RecordingInstallerView view;
    auto s = session(view);
    // A late acknowledgement arrives while the user still decides; it is
    // read with the answer to "go offline" and must not count as either.
    const QByteArray late = FrameBrewRequest(QByteArray::fromHex("59050007"));
    // The frame is pushed from the phone side while the question is open. The wait makes sure it
    // is logged before the answer is given, so the session must read past it and still send "go
    // offline" exactly once.
    view.duringQuestion = [&] {
        phone.inject(phonesim::Line::Installer, late);
        EXPECT_TRUE(waitUntil([&] {
            return phone.log().joined(phonesim::Line::Installer, phonesim::Direction::FromPhone).endsWith(late);
        }));
    };
    s->themePath = pcFile(QStringLiteral("b.sdt"), FileBytes(700, 2));
    ASSERT_TRUE(RunToEnd(*s, view));
    EXPECT_EQ(view.results, QList<int>{1});
    EXPECT_EQ(view.questions.size(), 1);
    EXPECT_TRUE(view.errors.isEmpty()) << view.errors.join(u'\n').toStdString();
    EXPECT_EQ(sentToPhone().count(GoOfflineWire), 1);
    EXPECT_TRUE(waitUntil([&] { return phone.installerRestarts() == 1; }));
}

TEST_P(InstallerLineTest, SilenceAfterGoOfflineEndsWithAnError) {
    // The phone stays silent after "go offline". RunToEnd still returns, with result 2, one error
    // and no restart, rather than hanging.
    phone.setInstallerSilentAfterGoOffline(true);
    RecordingInstallerView view;
    auto s = session(view);
    s->themePath = pcFile(QStringLiteral("c.sdt"), FileBytes(300, 3));
    ASSERT_TRUE(RunToEnd(*s, view));
    EXPECT_EQ(view.results, QList<int>{2});
    EXPECT_EQ(view.errors, QStringList{QStringLiteral("line 59")});
    EXPECT_EQ(phone.installerRestarts(), 0);
}

TEST_P(InstallerLineTest, AnOfflineAnswerInTheMiddleIsAnError) {
    RecordingInstallerView view;
    auto s = session(view);
    bool injected = false;
    // The frame is injected once, at the first progress report with a position above zero, so it
    // lands after the transfer has begun; the flag stops it from repeating.
    view.onProgress = [&](qint64 position) {
        if (position > 0 && !injected) {
            injected = true;
            phone.inject(phonesim::Line::Installer, FrameBrewRequest(QByteArray::fromHex("290100")));
        }
    };
    s->jarPath = pcFile(QStringLiteral("d.jar"), FileBytes(20000, 4));
    s->jadPath = pcFile(QStringLiteral("d.jad"), FileBytes(100, 4));
    s->targetName = PhoneFolders::Games;
    ASSERT_TRUE(RunToEnd(*s, view));
    EXPECT_EQ(view.results, QList<int>{2});
    EXPECT_EQ(view.errors.size(), 1);
    EXPECT_TRUE(view.questions.isEmpty());
    // No question, no restart request and no restart: the error ends the session before its
    // closing step.
    EXPECT_FALSE(sentToPhone().contains(RestartWire));
    EXPECT_EQ(phone.installerRestarts(), 0);
}

TEST_P(InstallerLineTest, ARefusedFileStopsTheInstallation) {
    RecordingInstallerView view;
    auto s = session(view);
    s->jarPath = pcFile(QStringLiteral("e.jar"), FileBytes(600, 5));
    s->jadPath = pcFile(QStringLiteral("e.jad"), FileBytes(60, 5));
    // The simulated phone refuses this folder, and the error must name the archive file.
    s->targetName = "brew/no/such/folder/";
    ASSERT_TRUE(RunToEnd(*s, view));
    EXPECT_EQ(view.results, QList<int>{2});
    ASSERT_EQ(view.errors.size(), 1);
    EXPECT_TRUE(view.errors[0].contains(QStringLiteral("e.jar")));
    EXPECT_TRUE(view.questions.isEmpty());
}

// Every test above runs once for each entry of InstallerLineSettings, named by LineSettingName.
INSTANTIATE_TEST_SUITE_P(LineSettings, InstallerLineTest, InstallerLineSettings, LineSettingName);

// Refusals before anything is sent: the phone's record stays empty.
class InstallerRefusalTest : public InstallerLineTest {};

TEST_P(InstallerRefusalTest, EmptyOrMissingFilesAndAClosedPortSendNothing) {
    const QString good = pcFile(QStringLiteral("g.jar"), FileBytes(600, 6));
    const QString goodJad = pcFile(QStringLiteral("g.jad"), FileBytes(60, 6));
    const QString empty = pcFile(QStringLiteral("empty.jar"), {});
    const QString emptyJad = pcFile(QStringLiteral("empty.jad"), {});
    const QString emptyTheme = pcFile(QStringLiteral("empty.sdt"), {});
    // Files past the installer's limit, taking no room on the disk.
    const QString hugeJar = pcFolder.filePath(QStringLiteral("huge.jar"));
    const QString hugeTheme = pcFolder.filePath(QStringLiteral("huge.sdt"));
    for (const QString& huge : {hugeJar, hugeTheme})
        ASSERT_TRUE(MakeSparseFile(huge, InstallerSession::MaxInstallFileSize + 1));
    // The expected text embeds the limit itself, so it follows any change to MaxInstallFileSize.
    const QString tooLarge = QStringLiteral("too large to be installed (over %1 bytes)").arg(InstallerSession::MaxInstallFileSize);
    const struct {
        const char* name;
        QString jar;
        QString jad;
        QString port;
        QString message;
        QString theme;
    } cases[] = {
        {"empty theme", {}, {}, {}, QStringLiteral("empty"), emptyTheme},
        {"theme over the limit", {}, {}, {}, tooLarge, hugeTheme},
        {"archive over the limit", hugeJar, goodJad, {}, tooLarge, {}},
        {"empty archive", empty, goodJad, {}, QStringLiteral("empty"), {}},
        {"empty descriptor", good, emptyJad, {}, QStringLiteral("empty"), {}},
        {"missing descriptor", good, pcFolder.filePath(QStringLiteral("none.jad")), {}, QStringLiteral("line 66"), {}},
        {"port cannot be opened", good, goodJad, pcFolder.filePath(QStringLiteral("no-such-port")),
         QStringLiteral("line 64"), {}},
    };
    for (const auto& c : cases) {
        RecordingInstallerView view;
        auto s = session(view);
        // An empty port keeps the rig's default port; only the last case points at a path that
        // cannot be opened.
        if (!c.port.isEmpty())
            s->Port1.Port = c.port;
        s->jarPath = c.jar;
        s->jadPath = c.jad;
        s->themePath = c.theme;
        s->targetName = PhoneFolders::Games;
        bool installed = true;
        // Install() runs inside the measurement, and the lambda passes its result out through
        // installed.
        const long grown = PeakMemoryGrowthKiB([&] { installed = s->Install(); });
        EXPECT_FALSE(installed) << c.name;
        // 8 * 1024 KiB is 8 MiB, well below the huge files' size, so a refusal that read the whole
        // file would fail here.
        EXPECT_LT(grown, 8 * 1024) << c.name << ": nothing past the limit is read";
        ASSERT_EQ(view.errors.size(), 1) << c.name;
        EXPECT_TRUE(view.errors[0].contains(c.message)) << c.name << ": " << view.errors[0].toStdString();
        // A refusal must leave neither the port open nor the timer running.
        EXPECT_FALSE(s->Port1.Connected()) << c.name;
        EXPECT_FALSE(s->Timer1.isActive()) << c.name;
    }
    // A moment for anything sent to reach the phone: a good install's first
    // block arrives, and nothing before it.
    RecordingInstallerView view;
    auto s = session(view);
    s->jarPath = good;
    s->jadPath = goodJad;
    s->targetName = PhoneFolders::Games;
    ASSERT_TRUE(RunToEnd(*s, view));
    // The sent traffic must begin with the good install's first block, so none of the refused
    // cases put any byte on the line before it.
    EXPECT_TRUE(sentToPhone().startsWith(QByteArray::fromHex("590500010158020000")));
}

// Nothing reaches the line, so one setting is enough.
INSTANTIATE_TEST_SUITE_P(LineSettings, InstallerRefusalTest, ::testing::Values(LineSettings[0]), LineSettingName);
