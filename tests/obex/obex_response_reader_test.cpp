// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/obex_response_reader.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using Status = ObexResponseReader::Status;

// One OBEX response packet: code, 16-bit length, the Body (0x48) or
// End-of-Body (0x49) header around `data`.
QByteArray responsePacket(std::uint8_t code, const QByteArray& data, bool last) {
    // The header is built first so the packet length can include it. The Body or End-of-Body
    // header length is the data size plus 3 (its id byte and two length bytes). The packet length
    // is the body size plus 3 (code byte and two length bytes). For example, 60 bytes of data give
    // a header length of 63 and a packet length of 66.
    QByteArray body;
    body += char(last ? 0x49 : 0x48);
    // Each length goes out as a 16-bit big-endian value, high byte first, then low byte.
    body += char((data.size() + 3) >> 8);
    body += char((data.size() + 3) & 0xFF);
    body += data;
    QByteArray packet;
    packet += char(code);
    packet += char((body.size() + 3) >> 8);
    packet += char((body.size() + 3) & 0xFF);
    return packet + body;
}

// The first test cuts this listing at offsets 60 and 130 into three packet bodies. The reader must
// rejoin them byte for byte, including the &amp; entity.
const QByteArray Document =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
    "<folder-listing version=\"1.0\">\n  <folder name=\"Pictures\"/>\n"
    "  <file name=\"a&amp;b.txt\" size=\"1234\"/>\n</folder-listing>\n";

// Reads every response the stream holds so far.
QList<Status> readAll(ObexResponseReader& reader, const QByteArray& bytes) {
    // feed() gets the new bytes once, then empty input, so the reader can go on to a further
    // response it already holds. The loop ends on NeedMore or Failed, and neither status is ever
    // added to the list.
    QList<Status> statuses;
    for (Status s = reader.feed(bytes); s != Status::NeedMore && s != Status::Failed; s = reader.feed({}))
        statuses << s;
    return statuses;
}

}  // namespace

TEST(ObexResponseReader, AssemblesTheListingHoweverTheStreamIsSplit) {
    // Two Continue packets (0x90) with Body headers, then a Success packet (0xA0) with
    // End-of-Body. The reader must report each one in turn and join their data.
    const QByteArray stream = responsePacket(0x90, Document.left(60), false) +
                              responsePacket(0x90, Document.mid(60, 70), false) +
                              responsePacket(0xA0, Document.mid(130), true);
    const QList<Status> expected{Status::Continue, Status::Continue, Status::Success};
    // The split runs from 0 to the full size, both ends included. A cut can therefore fall inside
    // a response code, a length field, a header id or the data.
    for (qsizetype split = 0; split <= stream.size(); ++split) {
        SCOPED_TRACE(split);
        ObexResponseReader reader;
        QList<Status> statuses = readAll(reader, stream.left(split));
        statuses += readAll(reader, stream.mid(split));
        EXPECT_EQ(statuses, expected);
        // No packet header byte in the document.
        EXPECT_EQ(reader.body(), Document);
        // Nothing may be left over once the final packet is read, whatever the split.
        EXPECT_EQ(reader.buffered(), 0);
    }
    // One byte per call is the finest split. Every call except the one that completes a packet
    // must return NeedMore, or the statuses would not match.
    ObexResponseReader reader;
    QList<Status> statuses;
    for (char byte : stream)
        statuses += readAll(reader, QByteArray(1, byte));
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(reader.body(), Document);
    // packetBody() holds only the last packet's data, while body() holds all three joined.
    EXPECT_EQ(reader.packetBody(), Document.mid(130));
}

TEST(ObexResponseReader, TwoResponsesInOneChunkAreReadOneAfterTheOther) {
    // The CONNECT-specific fields after the length come before the headers 0xCB and 0x4A.
    // next(true) tells the reader to expect them.
    const QByteArray connect =
        QByteArray::fromHex("A0 001F 10 00 4006 CB633A119B 4A 0013 6B01CB31410611D49A770050DA3F471F");
    const QByteArray setPath = QByteArray::fromHex("A0 0003");
    ObexResponseReader reader;
    reader.next(/*toConnect=*/true);
    // A single feed reports only the first response. The 3 bytes of the second stay buffered until
    // they are asked for.
    EXPECT_EQ(reader.feed(connect + setPath), Status::Success);
    EXPECT_EQ(reader.packet(), connect);
    EXPECT_EQ(reader.header(0xCB), QByteArray::fromHex("633A119B"));
    EXPECT_EQ(reader.header(0x4A), connect.right(16));
    // header() gives nullopt for a header id the packet does not carry.
    EXPECT_EQ(reader.header(0x48), std::nullopt);
    EXPECT_EQ(reader.buffered(), 3);

    // next() without the flag readies the reader for an ordinary response. Feeding empty input
    // then parses what is already buffered.
    reader.next();
    EXPECT_EQ(reader.feed({}), Status::Success);
    EXPECT_EQ(reader.packet(), setPath);
    EXPECT_EQ(reader.buffered(), 0);

    // reset() forgets what was kept.
    reader.feed(setPath + setPath.left(1));
    reader.reset();
    // Had reset() kept that leftover byte, this feed would begin with it and not return Success.
    EXPECT_EQ(reader.feed(setPath), Status::Success);
    EXPECT_EQ(reader.buffered(), 0);
}

TEST(ObexResponseReader, RejectsMalformedResponsesAndReportsRefusals) {
    const struct {
        QByteArray bytes;
        bool refused;
        const char* why;
    } cases[] = {
        {QByteArray::fromHex("a00000"), false, "packet length 0"},
        {QByteArray::fromHex("a00001"), false, "packet length 1"},
        {QByteArray::fromHex("a00002"), false, "packet length 2"},
        {QByteArray::fromHex("a00006480000"), false, "header length 0"},
        {QByteArray::fromHex("a00006480001"), false, "header length 1"},
        {QByteArray::fromHex("a00006480002"), false, "header length 2"},
        {QByteArray::fromHex("a0000748ffff00"), false, "header past its packet"},
        {QByteArray::fromHex("a00004cb"), false, "4-byte header cut short"},
        {QByteArray::fromHex("a0000448"), false, "length field of a header cut short"},
        {QByteArray::fromHex("c40003"), true, "not found"},
        {QByteArray::fromHex("c30008cb633a119b"), true, "forbidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ObexResponseReader reader;
        EXPECT_EQ(reader.feed(c.bytes), Status::Failed);
        EXPECT_EQ(reader.refused(), c.refused);
        // Every failure must come with a non-empty reason.
        EXPECT_NE(QByteArray(reader.failure()), QByteArray());
        // A failed reader stays failed until the next request.
        EXPECT_EQ(reader.feed(QByteArray::fromHex("a00003")), Status::Failed);
        reader.next();
        // Only after a refusal is the reader shown to work again after next().
        if (c.refused) {
            EXPECT_EQ(reader.feed(QByteArray::fromHex("a00003")), Status::Success);
        }
    }
    // A CONNECT response too short for its own fields.
    ObexResponseReader reader;
    reader.next(/*toConnect=*/true);
    // A packet length of 4 leaves one byte after the packet header, too few for the CONNECT
    // fields.
    EXPECT_EQ(reader.feed(QByteArray::fromHex("a0000410")), Status::Failed);

    reader.reset();
    // reset() clears the failed state. This packet is then read as an ordinary response whose
    // four-byte header 0xC3 carries 0x00001000, which announcedLength() reports as 4096.
    EXPECT_EQ(reader.feed(QByteArray::fromHex("a00008c300001000")), Status::Success);
    EXPECT_EQ(reader.announcedLength(), 4096);
}
