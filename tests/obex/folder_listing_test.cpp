// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/folder_listing.h"
#include "obex/codec/memory_size_reply.h"

#include <gtest/gtest.h>

namespace {

// Two folders, a file whose name holds an entity, a file with no size attribute, and a non-ASCII
// name with a numeric reference, so one parse covers each way an entry can differ.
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

// Folders get brackets and "  <DIR>" for a size; a stamp such as 20240131T235959Z becomes
// 31.01.2024 23:59:59.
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
    // Only "ok" yields a row: "..", a name with path separators, an entry with no name and one cut
    // off before its closing quote are all dropped.
    EXPECT_EQ(captions(rows), QStringList{"[ok]"});
}

// Named entities and numeric references in range decode; unknown names, a lone ampersand, code
// point zero, a surrogate and anything above 0x10FFFF stay exactly as written.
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
    // A stamp that is too short or has a non-digit in the date gives an empty string, not a
    // partial date.
    EXPECT_EQ(FormatListingTime("20240131T2359"), "");
    EXPECT_EQ(FormatListingTime("2024013xT235959"), "");
}

// The head is 11 bytes, so each reply is 17, and its last four bytes are read big-endian as
// unsigned: 80000000 and FFFFFFFE stay above the signed 32-bit range. A 15-byte reply, or 17 bytes
// of 0x90, is not a size reply.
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
