// SPDX-License-Identifier: GPL-3.0-or-later
// Frames of the installer line: check value, escaping, the third-byte rule,
// and replies read from the line in any pieces.
#include "installer/codec/brew_frame.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

}  // namespace

TEST(BrewFrame, CheckValueOfTheStandard) {
    EXPECT_EQ(Fcs16("123456789"), 0x906E);
    EXPECT_EQ(Fcs16(Hex("59 00 00")), 0xD931);
}

TEST(BrewFrame, WireBytesOfRequests) {
    const struct {
        const char* name;
        QByteArray request;
        QByteArray wire;
    } cases[] = {
        {"go offline", Hex("29 01 00"), Hex("29 01 00 31 40 7E")},
        {"restart", Hex("29 02 00"), Hex("29 02 00 59 6A 7E")},
        {"make theme folder", Hex("59 00 14") + "brew/mod/cmgr/pp/thm" + Hex("00"),
         Hex("59 00 14") + "brew/mod/cmgr/pp/thm" + Hex("00 88 C8 7E")},
        {"check low byte 7E", Hex("59 05 00 4C"), Hex("59 05 00 4C 7D 5E 61 7E")},
        {"check high byte 7D", Hex("59 05 00 90"), Hex("59 05 00 90 9F 7D 5D 7E")},
        {"both check bytes 7D", Hex("59 05 B5 B6"), Hex("59 05 B5 B6 7D 5D 7D 5D 7E")},
        {"data bytes 7D and 7E", Hex("59 05 01 00 02 00 7D 7E"), Hex("59 05 01 00 02 00 7D 5D 7D 5E 42 06 7E")},
        {"third byte 7E sent as 7F", Hex("29 01 7E"), Hex("29 01 7F 41 CB 7E")},
        {"folder length 7E sent as 7F", Hex("59 00 7E") + QByteArray(126, 'a') + Hex("00"),
         Hex("59 00 7F") + QByteArray(126, 'a') + Hex("00 C5 2F 7E")},
        {"a write keeps its third byte 7E", Hex("59 05 7E 00 00 00"), Hex("59 05 7D 5E 00 00 00 CE 40 7E")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameBrewRequest(c.request).toHex(' '), c.wire.toHex(' ')) << c.name;
}

TEST(BrewReplyReader, RepliesEndAtTheFlagWhateverThePieces) {
    const QByteArray made = Hex("59 00 00 31 D9 7E");
    const QByteArray accepted = FrameBrewRequest(Hex("59 05 00 4C"));  // check byte escaped
    const QByteArray line = made + accepted;
    // Cut at every place: the same two replies, none before its flag.
    for (qsizetype cut = 0; cut <= line.size(); ++cut) {
        BrewReplyReader reader;
        QList<BrewReply> replies = reader.feed(line.left(cut));
        replies += reader.feed(line.mid(cut));
        ASSERT_EQ(replies.size(), 2) << cut;
        EXPECT_EQ(replies[0].payload, Hex("59 00 00"));
        EXPECT_EQ(replies[1].payload, Hex("59 05 00 4C"));
        EXPECT_TRUE(replies[0].checkOk && replies[1].checkOk);
    }
    // Byte by byte.
    BrewReplyReader reader;
    int count = 0;
    for (const char c : line) {
        count += int(reader.feed(QByteArray(1, c)).size());
        EXPECT_LE(count, 2);
    }
    EXPECT_EQ(count, 2);
    EXPECT_EQ(reader.pending(), 0);
}

TEST(BrewReplyReader, DamagedShortAndOverlongReplies) {
    BrewReplyReader reader;
    // A flipped bit, a reply shorter than its check value, and a stray flag.
    QList<BrewReply> replies = reader.feed(Hex("59 00 01 31 D9 7E 31 7E 7E"));
    ASSERT_EQ(replies.size(), 2);
    EXPECT_FALSE(replies[0].checkOk);
    EXPECT_FALSE(replies[1].checkOk);
    // A reply longer than the phone ever sends is cut off; the next one
    // is read normally.
    replies = reader.feed(QByteArray(BrewReplyReader::MaxReply + 10, 'x') + Hex("7E 29 01 00 31 40 7E"));
    ASSERT_EQ(replies.size(), 2);
    EXPECT_FALSE(replies[0].checkOk);
    EXPECT_TRUE(replies[1].checkOk);
    EXPECT_EQ(replies[1].payload, Hex("29 01 00"));
}
