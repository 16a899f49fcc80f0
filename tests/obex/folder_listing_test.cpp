#include "obex/codec/folder_listing.h"
#include "obex/codec/memory_size_reply.h"
#include "obex/codec/obex_response_reader.h"

#include <gtest/gtest.h>

namespace {

// One OBEX response packet: code, 16-bit length, the Body (0x48) or
// End-of-Body (0x49) header around `data`.
QByteArray responsePacket(std::uint8_t code, const QByteArray& data, bool last) {
    QByteArray body;
    body += char(last ? 0x49 : 0x48);
    body += char((data.size() + 3) >> 8);
    body += char((data.size() + 3) & 0xFF);
    body += data;
    QByteArray packet;
    packet += char(code);
    packet += char((body.size() + 3) >> 8);
    packet += char((body.size() + 3) & 0xFF);
    return packet + body;
}

const QByteArray kDocument =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
    "<folder-listing version=\"1.0\">\n"
    "  <folder name=\"Pictures\" modified=\"20240131T235959Z\"/>\n"
    "  <folder name=\"Audio\" modified=\"20231201T080000Z\"/>\n"
    "  <file name=\"a&amp;b.txt\" size=\"1234\" modified=\"20240102T030405Z\"/>\n"
    "  <file name=\"no-size.bin\" modified=\"20240103T000000Z\"/>\n"
    "  <file name=\"Píseň &#x159;.mp3\" size=\"8193\" modified=\"20240104T101010Z\"/>\n"
    "</folder-listing>\n";

QStringList captions(const QList<ListingRow>& rows) {
    QStringList out;
    for (const auto& row : rows)
        out << row.caption;
    return out;
}

}  // namespace

TEST(FolderListing, ReadsEveryEntryWithinItsOwnElement) {
    const QList<ListingRow> rows = ParseFolderListing(kDocument);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(captions(rows), (QStringList{"[Pictures]", "[Audio]", "a&b.txt", "no-size.bin",
                                           QString::fromUtf8("Píseň ř.mp3")}));
    EXPECT_EQ(rows[0].size, "  <DIR>");
    EXPECT_EQ(rows[0].date, "31.01.2024 23:59:59");
    EXPECT_EQ(rows[2].size, "1234");
    EXPECT_EQ(rows[2].date, "02.01.2024 03:04:05");
    // No size of its own: the size stays empty and the next entry keeps its row.
    EXPECT_TRUE(rows[3].size.isEmpty());
    EXPECT_EQ(rows[3].date, "03.01.2024 00:00:00");
    EXPECT_EQ(rows[4].size, "8193");
}

TEST(FolderListing, EmptyAndHostileDocuments) {
    EXPECT_TRUE(ParseFolderListing("<folder-listing version=\"1.0\"></folder-listing>").isEmpty());
    EXPECT_TRUE(ParseFolderListing("").isEmpty());
    // Names that would leave the folder, nameless and unterminated entries.
    const QList<ListingRow> rows = ParseFolderListing(
        "<folder name=\"..\"/><file name=\"../../etc/passwd\" size=\"1\"/>"
        "<file size=\"5\"/><folder name=\"ok\"/><file name=\"cut");
    EXPECT_EQ(captions(rows), QStringList{"[ok]"});
}

TEST(FolderListing, DecodesEntitiesAndKeepsUnknownOnes) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a&amp;b", "a&b"},         {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#65;&#x42;", "AB"},      {"&unknown; & x", "&unknown; & x"},
        {"&#0;&#xD800;", "&#0;&#xD800;"}, {"&#x110000;", "&#x110000;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeXmlEntities(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(FolderListing, FormatsModifiedTime) {
    EXPECT_EQ(FormatListingTime("20240131T235959Z"), "31.01.2024 23:59:59");
    EXPECT_EQ(FormatListingTime("20240131T2359"), "");
    EXPECT_EQ(FormatListingTime("2024013xT235959"), "");
}

TEST(ObexResponseReader, AssemblesListingSplitAtEveryByte) {
    // Three response packets: two "continue" parts and the final one.
    const QByteArray parts[] = {kDocument.left(100), kDocument.mid(100, 150), kDocument.mid(250)};
    const QByteArray packets[] = {responsePacket(0x90, parts[0], false),
                                  responsePacket(0x90, parts[1], false),
                                  responsePacket(0xA0, parts[2], true)};
    for (const QByteArray& packet : packets) {
        for (int split = 0; split <= packet.size(); ++split) {
            ObexResponseReader reader;
            const auto first = reader.feed(packet.left(split));
            const auto second = reader.feed(packet.mid(split));
            // The packet completes exactly when its last byte has arrived.
            const auto completed = split < packet.size() ? second : first;
            if (split < packet.size()) {
                EXPECT_EQ(first, ObexResponseReader::Status::NeedMore) << split;
            }
            EXPECT_NE(completed, ObexResponseReader::Status::NeedMore) << split;
        }
    }
    ObexResponseReader reader;
    EXPECT_EQ(reader.feed(packets[0]), ObexResponseReader::Status::Continue);
    EXPECT_EQ(reader.feed(packets[1]), ObexResponseReader::Status::Continue);
    EXPECT_EQ(reader.feed(packets[2]), ObexResponseReader::Status::Success);
    // Packet headers never reach the document.
    EXPECT_EQ(reader.body(), kDocument);
    EXPECT_EQ(ParseFolderListing(reader.body()).size(), 5);
}

TEST(ObexResponseReader, RejectsMalformedAndErrorResponses) {
    const struct {
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {QByteArray::fromHex("a00000"), "packet length 0"},
        {QByteArray::fromHex("a00002"), "packet length 2"},
        {QByteArray::fromHex("a00006480000"), "header length 0"},
        {QByteArray::fromHex("a00006480002"), "header length 2"},
        {QByteArray::fromHex("a0000748ffff00"), "header past its packet"},
        {QByteArray::fromHex("a00004cb"), "4-byte header cut short"},
        {QByteArray::fromHex("c40003"), "not found"},
    };
    for (const auto& c : cases) {
        ObexResponseReader reader;
        EXPECT_EQ(reader.feed(c.bytes), ObexResponseReader::Status::Failed) << c.why;
    }
    ObexResponseReader reader;
    EXPECT_EQ(reader.feed(QByteArray::fromHex("a00008c300001000")), ObexResponseReader::Status::Success);
    EXPECT_EQ(reader.announcedLength(), 4096);
}

TEST(MemorySizeReply, ReadsTheLastFourBytesUnsigned) {
    const QByteArray head = QByteArray::fromHex("a00011cb633a119b4c0007");
    const struct {
        const char* value;
        std::uint32_t expected;
    } cases[] = {{"000000007fff", 0x7FFF}, {"00007fffffff", 0x7FFFFFFF},
                 {"000080000000", 0x80000000u}, {"0000fffffffe", 0xFFFFFFFEu}};
    for (const auto& c : cases) {
        const QByteArray reply = head + QByteArray::fromHex(c.value);
        ASSERT_EQ(reply.size(), 17);
        EXPECT_TRUE(IsMemorySizeReply(reply));
        EXPECT_EQ(MemorySizeValue(reply), c.expected) << c.value;
    }
    EXPECT_FALSE(IsMemorySizeReply(head + QByteArray::fromHex("00000000")));
    EXPECT_FALSE(IsMemorySizeReply(QByteArray(17, '\x90')));
}
