// SPDX-License-Identifier: GPL-3.0-or-later
// The listing of a memory root with its two size figures, against a scripted
// phone on a pseudo-terminal whose answers arrive in awkward pieces: one byte
// at a time, and two answers in one piece.
#include "link/link_rig.h"
#include "obex/codec/obex_requests.h"
#include "obex/phone_folder_listing.h"
#include "support/wait.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

struct RecordingPane : PhoneListingView {
    QList<QList<ListingRow>> listings;
    QString label;
    void showPhoneRows(const QList<ListingRow>& rows, bool) override { listings << rows; }
    void setMemoryLabel(const QString& text) override { label = text; }
    void restoreListCursor() override {}
    void focusFirstPhoneRow() override {}
};

// An OBEX response: `code`, then `headers`, with the length filled in.
QByteArray response(const char* code, const QByteArray& headers = {}) {
    QByteArray packet = hex(code) + QByteArray(2, '\0') + headers;
    packet[1] = char(packet.size() >> 8);
    packet[2] = char(packet.size());
    return packet;
}

QByteArray bodyHeader(char id, const QByteArray& data) {
    QByteArray header(1, id);
    header += char((data.size() + 3) >> 8);
    header += char(data.size() + 3);
    return header + data;
}

const QByteArray ConnectResponse = hex("A0 001F 10 00 4006 CB633A119B 4A 0013 6B01CB31410611D49A770050DA3F471F");
const QByteArray Document =
    "<?xml version=\"1.0\"?>\n<folder-listing version=\"1.0\">\n"
    "<folder name=\"Pictures\" modified=\"20240131T235959Z\"/>\n"
    "<file name=\"notes.txt\" size=\"5\" modified=\"20240102T030405Z\"/>\n</folder-listing>\n";

QByteArray sizeAnswer(std::uint32_t value) {
    QByteArray figure(4, '\0');
    for (int i = 0; i < 4; ++i)
        figure[i] = char(value >> (24 - 8 * i));
    return response("A0", hex("CB633A119B 4C0009 3204") + figure);
}

// The whole session into "mmc": the AT commands, CONNECT, one SETPATH, the
// two memory-size queries and a listing in two packets.
void scriptMmcSession(PtyScriptedPeer& peer, const QByteArray& firstAnswer = "AT^SQWE=0\r\r\nOK\r\n") {
    peer.expect("+++");
    peer.expect("AT^SQWE=0\r", {firstAnswer});
    peer.expect("AT^SQWE=3\r", {"AT^SQWE=3\r\r\nOK\r\n"});
    peer.expect(Obex::ConnectRequest(), {ConnectResponse});
    peer.expect(Obex::SetPathRequest("mmc"), {response("A0")});
    peer.expect(Obex::GetMemorySizeRequest(Obex::MemoryRoot::Mmc, Obex::MemoryFigure::FreeBytes),
                {sizeAnswer(3u << 30)});
    peer.expect(Obex::GetMemorySizeRequest(Obex::MemoryRoot::Mmc, Obex::MemoryFigure::Second),
                {sizeAnswer(2048000)});
    peer.expect(Obex::GetFolderListingRequest(), {response("90", bodyHeader(0x48, Document.left(70)))});
    peer.expect(Obex::GetContinueRequest(), {response("A0", bodyHeader(0x49, Document.mid(70)))});
}

struct MmcListing {
    LinkRig rig;
    RecordingPane pane;
    PhoneFolderListing listing{rig.state, rig.engine, pane};
    MmcListing() { rig.engine.setListingSink(&listing); }

    void expectListed() {
        ASSERT_TRUE(waitUntil([&] { return !pane.listings.isEmpty() || !rig.prompt.errors.isEmpty(); }, 30000))
            << rig.peer.mismatch().toStdString();
        EXPECT_TRUE(rig.prompt.errors.isEmpty()) << rig.prompt.errors.join('|').toStdString();
        EXPECT_TRUE(rig.peer.scriptDone()) << rig.peer.mismatch().toStdString();
        ASSERT_EQ(pane.listings.size(), 1);
        QStringList captions;
        for (const ListingRow& row : pane.listings.first())
            captions << row.caption;
        EXPECT_EQ(captions, (QStringList{"[Pictures]", "notes.txt"}));
        EXPECT_EQ(pane.label, "line 33" + MemoryKibText(3u << 30) + " k line 34" + MemoryKibText(2048000) + " k ");
        EXPECT_EQ(rig.state.memoryFreeBytes, 3ll << 30);
        EXPECT_TRUE(rig.engine.port.Connected());
        EXPECT_EQ(rig.state.opStep, 0);
    }
};

}  // namespace

// Every answer trickles in a byte at a time: each receive event holds one
// byte, and no step may go on before its answer is whole.
TEST(PhoneListingPieces, AnswersDeliveredByteByByte) {
    MmcListing session;
    QSignalSpy events(&session.rig.engine.port, &SerialChannel::OnRxChar);
    session.rig.peer.paceAnswers(300us);
    scriptMmcSession(session.rig.peer);
    session.rig.startSession({"mmc"});
    session.expectListed();
    // The answers (about 400 bytes) really came in small pieces.
    EXPECT_GT(events.size(), 50);
}

// A phone that answers the escape with "OK" late hands over that answer and
// the answer to the first command in one piece. The first "OK" ends the
// first command's wait; what follows it is kept as AT text and never read as
// the start of an OBEX answer, so the session still reaches its listing.
TEST(PhoneListingPieces, TwoAnswersInOnePiece) {
    MmcListing session;
    scriptMmcSession(session.rig.peer, "\r\nOK\r\nAT^SQWE=0\r\r\nOK\r\n");
    session.rig.startSession({"mmc"});
    session.expectListed();
}
