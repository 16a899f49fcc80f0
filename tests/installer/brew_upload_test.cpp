// SPDX-License-Identifier: GPL-3.0-or-later
// A file cut into write blocks: first block, continuation blocks with their
// sequence numbers and "more" flags, and the closing block.
#include "installer/codec/brew_requests.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// Spaces are removed before decoding, so "59 05" gives the two bytes 0x59 and 0x05.
QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Byte i is (i * 7 + i / 256) & 0xFF; the i / 256 term shifts each 256-byte run, so byte 256 is
// 0x01 where byte 0 is 0x00 and equal blocks cannot be mistaken for each other.
QByteArray Pattern(qsizetype size) {
    QByteArray data;
    for (qsizetype i = 0; i < size; ++i)
        data.append(char((i * 7 + i / 256) & 0xFF));
    return data;
}

// One continuation block as read back from its request.
struct Block {
    int sequence;
    bool more;
    QByteArray data;
};

// The continuation blocks of an upload whose first block carried
// `firstBytes`, read back from their requests; the progress position after
// each is every byte sent so far.
QList<Block> Continuations(BrewUpload& upload, qint64 firstBytes) {
    // Each request is laid out as 59 05, sequence, more flag, a two-byte length, then the data.
    QList<Block> blocks;
    qint64 sentBytes = firstBytes;
    while (!upload.finished()) {
        const QByteArray r = upload.nextRequest();
        // The length is little-endian, so bytes 00 01 give 256.
        const int length = quint8(r[4]) | (quint8(r[5]) << 8);
        EXPECT_EQ(r.left(2), Hex("59 05"));
        EXPECT_EQ(r.size(), 6 + length);
        blocks.append({quint8(r[2]), r[3] != 0, r.mid(6)});
        sentBytes += blocks.last().data.size();
        // Position counts every byte sent so far, checked after each request.
        EXPECT_EQ(upload.position(), sentBytes);
    }
    return blocks;
}

}  // namespace

TEST(BrewUpload, FirstBlockNamesTheFile) {
    const QByteArray name = "brew/mod/java_ams/config/games/Hra.jar";
    BrewUpload upload(name, Pattern(600));
    const QByteArray first = upload.nextRequest();
    // Bytes 3 and 4 give 0x0101 = 257, one more than the 256 data bytes; bytes 5 to 8 are the file
    // size, 58 02 00 00 = 600; the last byte, 0x27 = 39, is the 38-byte name plus its terminating
    // zero.
    const QByteArray header = Hex("59 05 00 01 01 58 02 00 00 FF 00 01 00 27");
    EXPECT_EQ(first.left(header.size()).toHex(' '), header.toHex(' '));
    EXPECT_EQ(first.mid(header.size(), name.size() + 3), name + Hex("00 00 01"));
    EXPECT_EQ(first.mid(header.size() + name.size() + 3), Pattern(600).left(256));
    EXPECT_EQ(upload.position(), 0);  // the first block is not counted yet
}

TEST(BrewUpload, ShortFileKeepsItsLastByteForAContinuation) {
    // The first block sends size - 1 bytes, none at all for size 1, and the last byte always goes
    // in the one continuation.
    for (const int size : {1, 2, 255}) {
        BrewUpload upload("x", Pattern(size));
        const QByteArray first = upload.nextRequest();
        EXPECT_EQ(quint8(first[3]), size);
        EXPECT_EQ(first[4], 0);
        QByteArray sizeField(4, '\0');
        sizeField[0] = char(size);
        EXPECT_EQ(first.mid(5, 4), sizeField);
        // The 14-byte header ends at index 13, so the name "x" starts at 14, followed by its zero
        // and then 00 01.
        EXPECT_EQ(first.mid(14, 4), Hex("78 00 00 01"));  // "x", 00, then 00 01
        EXPECT_EQ(first.mid(18), Pattern(size).left(size - 1)) << size;
        const QList<Block> blocks = Continuations(upload, size - 1);
        ASSERT_EQ(blocks.size(), 1) << size;
        EXPECT_EQ(blocks[0].sequence, 1);
        EXPECT_FALSE(blocks[0].more);
        EXPECT_EQ(blocks[0].data, Pattern(size).right(1));
    }
}

// A first block takes 256 bytes; each continuation takes up to 256 more, and a closing block with
// more false ends the upload, empty when the rest fitted exactly, as for 256 and 512.
TEST(BrewUpload, BlocksCarryTheWholeFileAndEndWithNoMore) {
    // size, continuation blocks as (length, more)
    const struct {
        int size;
        QList<std::pair<int, bool>> blocks;
    } cases[] = {
        {256, {{0, false}}},
        {257, {{1, false}}},
        {511, {{255, false}}},
        {512, {{256, true}, {0, false}}},
        {600, {{256, true}, {88, false}}},
        {768, {{256, true}, {256, true}, {0, false}}},
    };
    for (const auto& c : cases) {
        BrewUpload upload("f", Pattern(c.size));
        // Every size here is at least 256, so the last 256 bytes of the first request are exactly
        // its data.
        QByteArray sent = upload.nextRequest().right(256);
        const QList<Block> blocks = Continuations(upload, 256);
        ASSERT_EQ(blocks.size(), c.blocks.size()) << c.size;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].sequence, i + 1) << c.size;
            EXPECT_EQ(blocks[i].data.size(), c.blocks[i].first) << c.size << " block " << i;
            EXPECT_EQ(blocks[i].more, c.blocks[i].second) << c.size << " block " << i;
            sent += blocks[i].data;
        }
        EXPECT_EQ(sent, Pattern(c.size)) << c.size;
        EXPECT_EQ(upload.position(), c.size);
    }
}

TEST(BrewUpload, SequenceWrapsFrom255To1) {
    // 76800 bytes: 256 in the first block, then 299 full continuations and an empty closing block
    // make 300 blocks.
    const int size = 300 * 256;  // 299 continuation blocks and a closing one
    BrewUpload upload("f", Pattern(size));
    upload.nextRequest();
    const QList<Block> blocks = Continuations(upload, 256);
    ASSERT_EQ(blocks.size(), 300);
    // Sequences run 1 to 255 and then start again at 1, never 0: block i has (i mod 255) + 1, so
    // block 299 has 44 + 1 = 45.
    EXPECT_EQ(blocks[254].sequence, 255);
    EXPECT_EQ(blocks[255].sequence, 1);
    EXPECT_EQ(blocks[299].sequence, 45);
    EXPECT_TRUE(blocks[298].more);
    EXPECT_FALSE(blocks[299].more);
    EXPECT_TRUE(blocks[299].data.isEmpty());
}
