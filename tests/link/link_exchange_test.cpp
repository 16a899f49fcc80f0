// SPDX-License-Identifier: GPL-3.0-or-later
#include "link_rig.h"

#include "obex/codec/obex_requests.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono;
using Obex::ConnectRequest;
using Obex::GetContinueRequest;
using Obex::GetFolderListingRequest;
using Obex::SetPathRequest;

namespace {

constexpr int Generous = 20000;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

const QByteArray connectResponse = hex("A0 001F 10 00 4006 CB633A119B 4A 0013 6B01CB31410611D49A770050DA3F471F");
const QByteArray setPathResponse = hex("A0 0003");

// A listing in two response packets: "continue" with the start of the
// document, then "success" with the rest.
QByteArray responsePacket(const char* codeAndHeader, const QByteArray& body) {
    QByteArray packet = hex(codeAndHeader) + body;
    packet[1] = char(packet.size() >> 8);
    packet[2] = char(packet.size());
    packet[4] = char((body.size() + 3) >> 8);
    packet[5] = char(body.size() + 3);
    return packet;
}
const QByteArray listingStart = responsePacket(
    "90 0000 48 0000",
    "<?xml version=\"1.0\"?>\n<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
    "<folder-listing version=\"1.0\">");
QByteArray listingEnd(const QByteArray& entries) {
    return responsePacket("A0 0000 49 0000", entries + "</folder-listing>");
}

milliseconds between(PtyScriptedPeer::Clock::time_point from, PtyScriptedPeer::Clock::time_point to) {
    return duration_cast<milliseconds>(to - from);
}

// The whole set-up of a session down `path`, answered as the phone answers,
// then a listing whose last packet carries `entries`.
void scriptSession(PtyScriptedPeer& peer, const QStringList& path, const QByteArray& entries) {
    peer.expect("+++");
    peer.expect("AT^SQWE=0\r", {"AT^SQWE=0\r\r\nOK\r\n"});
    peer.expect("AT^SQWE=3\r", {"AT^SQWE=3\r\r\nOK\r\n"});
    peer.expect(ConnectRequest(), {connectResponse});
    for (const QString& component : path) {
        if (!component.isEmpty())
            peer.expect(SetPathRequest(component), {setPathResponse});
    }
    peer.expect(GetFolderListingRequest(), {listingStart});
    peer.expect(GetContinueRequest(), {listingEnd(entries)});
}

}  // namespace

TEST(LinkExchange, SessionSetUpSendsEveryRequestInOrderThenCollectsTheListing) {
    const struct {
        QStringList path;
        int setPaths;
        QStringList rootsEntered;
        int topLevels;
    } rows[] = {
        {{}, 0, {}, 1},
        {{"mmc"}, 1, {"mmc"}, 0},
        {{"user", "Pictures", "Holiday"}, 3, {}, 0},
        // An empty component enters nothing and does not hold the walk.
        {{"user", "", "Holiday"}, 2, {}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.join('/').toStdString());
        LinkRig rig;
        const QByteArray entries = "<folder name=\"Photos\"/><file name=\"a.txt\" size=\"5\"/>";
        scriptSession(rig.peer, row.path, entries);
        QList<PtyScriptedPeer::Clock::time_point> handedOver;
        QObject::connect(&rig.engine.port, &SerialChannel::Drained,
                         [&] { handedOver << PtyScriptedPeer::Clock::now(); });
        rig.startSession(row.path);

        ASSERT_TRUE(waitUntil([&] { return !rig.listing.documents.isEmpty(); }, Generous))
            << rig.peer.mismatch().toStdString();
        EXPECT_TRUE(rig.peer.scriptDone()) << rig.peer.mismatch().toStdString();

        // "+++", then the line stays quiet for at least 20 ms before the
        // first command: measured where the bytes are handed to the line, as
        // the peer's own reading may lag under load.
        EXPECT_TRUE(rig.peer.received().startsWith("+++AT^SQWE=0\r"));
        ASSERT_GE(handedOver.size(), 2);
        EXPECT_GE(between(handedOver[0], handedOver[1]), milliseconds(20));

        // The document without the packets' header bytes.
        EXPECT_EQ(rig.listing.documents, QList<QByteArray>{listingStart.mid(6) + listingEnd(entries).mid(6)});
        EXPECT_EQ(rig.listing.roots, row.rootsEntered);
        EXPECT_EQ(rig.listing.topLevels, row.topLevels);
        // The CONNECT request disables the phone pane's navigation, the first
        // SETPATH enables it again.
        ASSERT_FALSE(rig.view.navigation.isEmpty());
        EXPECT_FALSE(rig.view.navigation.first());
        EXPECT_EQ(rig.view.navigation.size(), 1 + row.setPaths);
        EXPECT_EQ(rig.state.setPathIndex, 0);
        EXPECT_EQ(rig.state.opStep, 0);
        EXPECT_TRUE(rig.state.linkReady);
        EXPECT_TRUE(rig.prompt.errors.isEmpty());
        EXPECT_TRUE(rig.engine.port.Connected());
        // Back at step 0 the step timer stops itself.
        EXPECT_TRUE(waitUntil([&] { return !rig.engine.stepsRunning(); }));
    }
}

// "ERROR" used to be searched for in every reply, so a folder holding a file
// named ERROR.TXT took the link offline whenever it was listed.
TEST(LinkExchange, ErrorTxtInAListingDoesNotTakeTheLinkOffline) {
    LinkRig rig;
    const QByteArray entries = "<file name=\"ERROR.TXT\" size=\"12\" modified=\"20240131T120000\"/>";
    scriptSession(rig.peer, {"user"}, entries);
    rig.startSession({"user"});

    ASSERT_TRUE(waitUntil([&] { return !rig.listing.documents.isEmpty(); }, Generous))
        << rig.peer.mismatch().toStdString();
    EXPECT_TRUE(rig.listing.documents.first().contains("ERROR.TXT"));
    EXPECT_TRUE(rig.prompt.errors.isEmpty());
    EXPECT_TRUE(rig.engine.port.Connected());
    EXPECT_TRUE(rig.view.panels[0].isEmpty());
}

// A response packet may reach the program in several receive events; each
// packet is continued exactly once, and a piece without any listing marker
// (the middle of a long name) is kept, not dropped.
TEST(LinkExchange, ListingPacketsSplitAcrossReceiveEventsAreContinuedOncePerPacket) {
    LinkRig rig;
    const QByteArray entries = "<file name=\"" + QByteArray(300, 'x') + ".txt\" size=\"7\"/>";
    const QByteArray last = listingEnd(entries);
    rig.peer.expect("+++");
    rig.peer.expect("AT^SQWE=0\r", {"AT^SQWE=0\r\r\nOK\r\n"});
    rig.peer.expect("AT^SQWE=3\r", {"AT^SQWE=3\r\r\nOK\r\n"});
    rig.peer.expect(ConnectRequest(), {connectResponse});
    rig.peer.expect(GetFolderListingRequest(), {listingStart.left(4), listingStart.mid(4)});
    rig.peer.expect(GetContinueRequest(), {last.left(100), last.mid(100, 150), last.mid(250)});
    rig.startSession({});

    ASSERT_TRUE(waitUntil([&] { return !rig.listing.documents.isEmpty(); }, Generous))
        << rig.peer.mismatch().toStdString();
    EXPECT_TRUE(rig.peer.mismatch().isEmpty()) << rig.peer.mismatch().toStdString();
    EXPECT_TRUE(rig.listing.documents.first().endsWith(entries + "</folder-listing>"));
    EXPECT_TRUE(rig.prompt.errors.isEmpty());
}

// A refusal instead of a listing (the folder has gone) is reported, not
// waited for.
TEST(LinkExchange, RefusedListingTakesTheErrorPath) {
    LinkRig rig;
    rig.peer.expect("+++");
    rig.peer.expect("AT^SQWE=0\r", {"AT^SQWE=0\r\r\nOK\r\n"});
    rig.peer.expect("AT^SQWE=3\r", {"AT^SQWE=3\r\r\nOK\r\n"});
    rig.peer.expect(ConnectRequest(), {connectResponse});
    rig.peer.expect(GetFolderListingRequest(), {hex("C4 0008 CB633A119B")});
    rig.startSession({});

    ASSERT_TRUE(waitUntil([&] { return !rig.prompt.errors.isEmpty(); }, Generous));
    EXPECT_FALSE(rig.engine.port.Connected());
    EXPECT_TRUE(rig.listing.documents.isEmpty());
}

TEST(LinkExchange, EchoAloneDoesNotCompleteTheReplyEchoWithOkDoes) {
    LinkRig rig;
    // The step machine stays out of it: the commands are sent by hand.
    rig.engine.pauseSteps();
    QSignalSpy events(&rig.engine.port, &SerialChannel::OnRxChar);
    rig.state.opStep = 2;
    rig.peer.expect("AT^SQWE=3\r");
    rig.engine.posliStr("AT^SQWE=3");
    ASSERT_TRUE(waitUntil([&] { return rig.peer.scriptDone(); }));
    EXPECT_FALSE(rig.state.linkReady);
    EXPECT_EQ(rig.state.opStep, 3);

    // A loaded machine may hand the bytes over in more pieces than they were
    // sent in; what counts is that all of them have been read.
    const auto received = [&] {
        int total = 0;
        for (const QList<QVariant>& event : events)
            total += event[0].toInt();
        return total;
    };
    rig.peer.send("AT^SQWE=3\r");
    ASSERT_TRUE(waitUntil([&] { return received() == 10; }));
    EXPECT_FALSE(rig.state.linkReady);
    EXPECT_TRUE(rig.engine.watchdogRunning());  // waits on for the answer

    // The answer's final line is whole only with its line end.
    rig.peer.send("\r\nOK");
    ASSERT_TRUE(waitUntil([&] { return received() == 14; }));
    EXPECT_FALSE(rig.state.linkReady);
    rig.peer.send("\r\n");
    ASSERT_TRUE(waitUntil([&] { return received() == 16; }));
    EXPECT_TRUE(rig.state.linkReady);

    // The same echo arriving together with its "OK" is a whole reply.
    rig.state.opStep = 2;
    rig.peer.expect("AT^SQWE=3\r");
    rig.engine.posliStr("AT^SQWE=3");
    EXPECT_FALSE(rig.state.linkReady);
    ASSERT_TRUE(waitUntil([&] { return rig.peer.scriptDone(); }));
    rig.peer.send("AT^SQWE=3\r\r\nOK\r\n");
    ASSERT_TRUE(waitUntil([&] { return received() == 32; }));
    EXPECT_TRUE(rig.state.linkReady);
    EXPECT_TRUE(rig.prompt.errors.isEmpty());
}

TEST(LinkExchange, ErrorFromThePhoneTakesTheLinkOffline) {
    LinkRig rig;
    rig.peer.expect("+++");
    rig.peer.expect("AT^SQWE=0\r", {"AT^SQWE=0\r\r\nERROR\r\n"});
    rig.startSession({"mmc"});

    ASSERT_TRUE(waitUntil([&] { return !rig.prompt.errors.isEmpty(); }, Generous));
    EXPECT_EQ(rig.prompt.errors, QStringList{"Chyba spojení: Received Error from phone. Try to restart it"});
    // The window's own language, not fixed Czech.
    EXPECT_EQ(rig.view.panels[0], QStringLiteral("line 43"));
    EXPECT_EQ(rig.view.panels[1], QStringLiteral("line 44"));
    EXPECT_EQ(rig.view.connectCaption, QStringLiteral("line 2"));
    EXPECT_GE(rig.view.phoneListClears, 1);
    EXPECT_EQ(rig.view.computerFocus, 1);
    EXPECT_FALSE(rig.engine.stepsRunning());
    EXPECT_FALSE(rig.engine.watchdogRunning());
    EXPECT_FALSE(rig.engine.port.Connected());
    EXPECT_EQ(rig.state.opStep, 0);
    EXPECT_EQ(rig.peer.received(), QByteArray("+++AT^SQWE=0\r"));  // nothing after the error
}

TEST(LinkExchange, CommandWithThePortClosedReportsItAndSendsNothing) {
    LinkRig rig;
    rig.engine.port.Close();
    rig.state.opStep = 1;
    rig.engine.posliStr("AT^SQWE=0");
    EXPECT_EQ(rig.prompt.errors, QStringList{"Chyba spojení: Port není otevřen"});
    EXPECT_EQ(rig.state.opStep, 0);
    EXPECT_FALSE(rig.engine.watchdogRunning());
    EXPECT_TRUE(rig.peer.received().isEmpty());
}

TEST(LinkExchange, SilentPhoneCostsTwoWatchdogsThenConnectingGivesUp) {
    LinkRig rig;
    RecordingConnectDialog dialog;
    rig.state.connectDialog = &dialog;
    rig.peer.expect("+++");
    rig.peer.expect("AT^SQWE=0\r");
    rig.peer.expect("AT^SQWE=3\r");
    rig.startSession({});

    ASSERT_TRUE(waitUntil([&] { return rig.peer.received().size() == 13; }, Generous));
    EXPECT_TRUE(rig.engine.watchdogRunning());
    EXPECT_EQ(rig.engine.watchdogInterval(), 3500);
    EXPECT_EQ(rig.state.noReplyCount, 1);

    ASSERT_TRUE(waitUntil([&] { return !dialog.results.isEmpty(); }, Generous));
    EXPECT_EQ(dialog.results, QList<int>{WindowResult::Cancelled});
    EXPECT_TRUE(rig.peer.scriptDone()) << rig.peer.mismatch().toStdString();
    EXPECT_EQ(rig.peer.received(), QByteArray("+++AT^SQWE=0\rAT^SQWE=3\r"));  // no CONNECT

    const auto firstCommand = rig.peer.arrivalOf(3);
    const auto secondCommand = rig.peer.arrivalOf(13);
    EXPECT_GE(between(firstCommand, secondCommand), milliseconds(3400));
    EXPECT_LT(between(firstCommand, secondCommand), milliseconds(3500 + 2000));
    EXPECT_GE(between(secondCommand, *dialog.closedAt), milliseconds(2900));
    EXPECT_LT(between(secondCommand, *dialog.closedAt), milliseconds(3000 + 2000));
    EXPECT_EQ(rig.engine.watchdogInterval(), 3000);
    EXPECT_FALSE(rig.engine.watchdogRunning());
    EXPECT_EQ(rig.state.noReplyCount, 0);
    EXPECT_EQ(rig.state.opStep, 0);
    EXPECT_TRUE(rig.prompt.errors.isEmpty());
    rig.state.connectDialog = nullptr;
}

// The answer to a memory-size query is read to the length its header
// announces, in whatever pieces it comes; its figure is the last four bytes.
TEST(LinkExchange, MemorySizeAnswerIsReadWholeInAnyPieces) {
    // "name" inside would once have made the chunk a part of a listing.
    const QByteArray reply = hex("A0 0011 4C000E 3208 00") + "name" + hex("0001E240");
    const QByteArray withConnectionId = hex("A0 0016 CB633A119B 4C000E 3208 00") + "name" + hex("0001E240");
    const struct {
        int step;
        QList<QByteArray> pieces;
    } rows[] = {
        {90, {reply}},
        {91, {reply.left(1), reply.mid(1, 2), reply.mid(3)}},
        {92, {withConnectionId.left(16), withConnectionId.mid(16)}},
        {93, {withConnectionId}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        LinkRig rig;
        rig.engine.pauseSteps();
        rig.state.memoryFreeBytes = 7;
        rig.state.opStep = std::uint8_t(row.step);
        rig.state.replyPending = true;
        rig.state.linkReady = false;
        rig.engine.requestMemorySize(Obex::GetMemorySizeRequest(Obex::MemoryRoot::Mmc, Obex::MemoryFigure::Second));
        for (const QByteArray& piece : row.pieces) {
            EXPECT_TRUE(rig.state.replyPending);
            rig.peer.send(piece);
            // Each piece is read before the next is sent.
            ASSERT_TRUE(waitUntil([&] { return rig.engine.port.InputCount() == 0; }));
            QCoreApplication::processEvents();
        }
        ASSERT_TRUE(waitUntil([&] { return !rig.state.replyPending; }));
        // Free bytes are kept; the second figure completes the pair with them.
        const bool freeBytes = row.step == 90 || row.step == 92;
        using Figures = std::tuple<Obex::MemoryRoot, std::uint32_t, std::uint32_t>;
        const Obex::MemoryRoot root = row.step == 91 ? Obex::MemoryRoot::Mmc : Obex::MemoryRoot::User;
        const QList<Figures> expected = freeBytes ? QList<Figures>{} : QList<Figures>{{root, 7u, 123456u}};
        EXPECT_EQ(rig.listing.figures, expected);
        EXPECT_EQ(rig.state.memoryFreeBytes, freeBytes ? 123456 : 7);
        EXPECT_TRUE(rig.state.linkReady);
        EXPECT_TRUE(rig.prompt.errors.isEmpty());
    }
    // A refusal is no figure: the query fails through the error path.
    LinkRig rig;
    rig.state.opStep = 90;
    rig.state.replyPending = true;
    rig.engine.requestMemorySize(Obex::GetMemorySizeRequest(Obex::MemoryRoot::Mmc, Obex::MemoryFigure::FreeBytes));
    rig.peer.send(hex("C4 0003"));
    ASSERT_TRUE(waitUntil([&] { return !rig.prompt.errors.isEmpty(); }));
    EXPECT_EQ(rig.prompt.errors, QStringList{QString::fromUtf8("Chyba spojení: Chyba při čtení velikosti MMC")});
    EXPECT_TRUE(rig.listing.figures.isEmpty());
    EXPECT_FALSE(rig.state.replyPending);
}

TEST(LinkExchange, ReceiveEventWithCountZeroReadsNothing) {
    LinkRig rig;
    TransferDialogOnPty dialog;
    rig.state.transferDialog = &dialog;
    dialog.peer.send("\r\nOK\r\n");
    ASSERT_TRUE(waitUntil([&] { return dialog.channel.InputCount() == 6; }));
    rig.state.noReplyCount = 1;
    rig.state.linkReady = false;

    rig.engine.PortRxChar(0);
    EXPECT_EQ(dialog.channel.InputCount(), 6);
    EXPECT_EQ(rig.state.noReplyCount, 1);

    rig.engine.PortRxChar(6);
    EXPECT_EQ(dialog.channel.InputCount(), 0);
    EXPECT_EQ(rig.state.noReplyCount, 0);
}

TEST(LinkExchange, TransferDialogCarriesTheExchangeOnItsChannelAndWatchdog) {
    LinkRig rig;
    TransferDialogOnPty dialog;
    rig.state.transferDialog = &dialog;
    rig.engine.port.Close();  // as while the dialog is open
    dialog.peer.expect("+++");
    dialog.peer.expect("AT^SQWE=0\r");
    dialog.peer.expect(ConnectRequest());
    dialog.peer.expect(GetFolderListingRequest());
    dialog.peer.expect(GetContinueRequest());

    rig.state.opStep = 1;
    rig.engine.posliStr("AT^SQWE=0");
    EXPECT_TRUE(dialog.timerOK.isActive());
    EXPECT_EQ(dialog.timerOK.interval(), 2500);
    EXPECT_FALSE(rig.engine.watchdogRunning());
    ASSERT_TRUE(waitUntil([&] { return dialog.peer.stepsDone() == 2; }));

    // The dialog's receive handler passes the echo on: its watchdog waits
    // 1500 ms for the answer.
    dialog.peer.send("AT^SQWE=0\r");
    ASSERT_TRUE(waitUntil([&] { return dialog.channel.InputCount() == 10; }));
    rig.engine.PortRxChar(dialog.channel.InputCount());
    EXPECT_EQ(dialog.timerOK.interval(), 1500);
    EXPECT_TRUE(dialog.timerOK.isActive());
    EXPECT_FALSE(rig.state.linkReady);  // the dialog decides that

    rig.state.linkReady = true;
    rig.state.opStep = 3;
    rig.engine.Posli(ConnectRequest());
    EXPECT_EQ(dialog.timerOK.interval(), 20000);
    EXPECT_EQ(rig.state.opStep, 4);

    // The listing is asked for, and continued, on the dialog's channel.
    rig.state.linkReady = true;
    rig.state.opStep = 5;
    rig.engine.requestFolderListing();
    dialog.peer.send(listingStart);
    ASSERT_TRUE(waitUntil([&] { return dialog.channel.InputCount() == listingStart.size(); }));
    rig.engine.PortRxChar(dialog.channel.InputCount());
    ASSERT_TRUE(waitUntil([&] { return dialog.peer.scriptDone(); })) << dialog.peer.mismatch().toStdString();
    EXPECT_TRUE(rig.peer.received().isEmpty());

    // The error path ends the dialog.
    dialog.timer1.start(30);
    rig.engine.VyvolejVyjimku("line broken");
    EXPECT_EQ(dialog.results, QList<int>{WindowResult::Cancelled});
    EXPECT_FALSE(dialog.timer1.isActive());
    EXPECT_FALSE(dialog.timerOK.isActive());
    EXPECT_EQ(rig.prompt.errors, QStringList{"Chyba spojení: line broken"});
}

TEST(LinkExchange, OnTheSmsTabEveryByteGoesToTheTabAndAnErrorKeepsTheLink) {
    struct RecordingSms : SmsLineSink {
        QByteArray bytes;
        void smsBytesReceived(const QByteArray& received) override { bytes += received; }
    } sms;
    LinkRig rig;
    rig.engine.setSmsLineSink(&sms);
    rig.view.tab = LinkTab::Sms;
    const QByteArray pieces[] = {"AT+CMGL=4\r", "\r\n+CMGL: 1,1,,23\r\n0791", "FFFF\r\n\r\nOK\r\n", "\r\n+CMS ERROR: 321\r\n"};
    QByteArray all;
    for (const QByteArray& piece : pieces) {
        rig.peer.send(piece);
        all += piece;
        ASSERT_TRUE(waitUntil([&] { return sms.bytes.size() == all.size(); }));
    }
    EXPECT_EQ(sms.bytes, all);
    EXPECT_TRUE(rig.prompt.errors.isEmpty());
    EXPECT_TRUE(rig.engine.port.Connected());
}

TEST(LinkExchange, SwitchingTabsLeavesOrRebuildsTheObexSession) {
    LinkRig rig;
    rig.peer.expect("+++");
    rig.engine.tabShown(LinkTab::Sms);
    ASSERT_TRUE(waitUntil([&] { return rig.peer.scriptDone(); }));

    // Back on the explorer tab: the whole set-up and a fresh listing.
    rig.peer.expect("+++");
    rig.peer.expect("AT^SQWE=0\r");
    rig.state.linkReady = false;
    rig.engine.tabShown(LinkTab::Explorer);
    EXPECT_EQ(rig.view.phoneListClears, 1);
    EXPECT_TRUE(rig.engine.stepsRunning());
    ASSERT_TRUE(waitUntil([&] { return rig.peer.scriptDone(); })) << rig.peer.mismatch().toStdString();
    EXPECT_EQ(rig.state.opStep, 2);
}

// The phone answers a command the watchdog gave up on only after the next
// command has gone out. That late answer is no answer to the next command:
// the OBEX CONNECT must wait for the real one, or it would reach a phone
// still in AT mode and the real answer would be read as OBEX bytes.
TEST(LinkExchange, LateAnswerToAnEarlierCommandIsNotTakenForTheNextOne) {
    LinkRig rig;
    rig.peer.expect("+++");
    rig.peer.expect("AT^SQWE=0\r");  // no answer in time
    rig.peer.expect("AT^SQWE=3\r", {"AT^SQWE=0\r\r\nOK\r\n"});
    rig.startSession({});
    ASSERT_TRUE(waitUntil([&] { return rig.peer.scriptDone(); }, Generous)) << rig.peer.mismatch().toStdString();
    EXPECT_FALSE(waitUntil([&] { return rig.peer.received().contains(ConnectRequest()); }, 500));

    rig.peer.expect(ConnectRequest(), {connectResponse});
    rig.peer.expect(GetFolderListingRequest(), {listingStart});
    rig.peer.expect(GetContinueRequest(), {listingEnd("<folder name=\"mmc\"/>")});
    rig.peer.send("AT^SQWE=3\r\r\nOK\r\n");
    ASSERT_TRUE(waitUntil([&] { return !rig.listing.documents.isEmpty(); }, Generous))
        << rig.peer.mismatch().toStdString();
    EXPECT_TRUE(rig.listing.documents.first().endsWith("<folder name=\"mmc\"/></folder-listing>"));
    EXPECT_TRUE(rig.prompt.errors.isEmpty());
}
