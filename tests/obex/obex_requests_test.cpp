// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/chyba.h"
#include "obex/codec/obex_requests.h"

#include <gtest/gtest.h>

using namespace Obex;

namespace {

// fromHex skips characters that are not hex digits, so the spaces below only group the fields.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The name as it goes on the line: 00 and the character for Latin-1 text.
QByteArray wide(const QString& name) {
    // High byte then low byte of each UTF-16 code unit, with no 00 00 terminator; rows whose
    // packets end a name with one add it themselves.
    QByteArray bytes;
    for (QChar c : name) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return bytes;
}

// The Connection ID header, CB and four bytes, which every request after CONNECT carries.
const QByteArray connectionId = hex("CB 633A119B");

struct Case {
    const char* what;
    QByteArray request;
    QByteArray expected;
};

}  // namespace

// A packet starts with its opcode and a 16-bit big-endian length. For "delete a.txt" that is 3 + 5
// for the connection id + 3 for the Name header + 10 for the name + 2 for the terminator = 23, or
// 0017. The 0x80 bit of the opcode (82 against 02) marks the last or only packet of a PUT.
TEST(ObexRequests, EveryRequestByteForByte) {
    const QDateTime modified(QDate(2024, 1, 31), QTime(23, 59, 58));
    // The two memory-size requests for one root differ in a single byte inside the 4C header: 02
    // for free bytes and 01 for the second figure.
    const Case cases[] = {
        {"CONNECT", ConnectRequest(), hex("80 001A 10 00 4006 46 0013 6B01CB31410611D49A770050DA3F471F")},
        {"SETPATH mmc", SetPathRequest("mmc"), hex("85 0015 02 00") + connectionId + hex("01 000B 006D006D0063 0000")},
        {"create folder Nova", SetPathCreateRequest("Nova"),
         hex("85 0017 00 00 CB633A119B 01 000D 004E 006F 0076 0061 0000")},
        {"GET folder listing", GetFolderListingRequest(),
         hex("83 0021") + connectionId + hex("42 0019") + "x-obex/folder-listing" + hex("00")},
        {"GET continue", GetContinueRequest(), hex("83 0008 CB633A119B")},
        {"free bytes of mmc", GetMemorySizeRequest(MemoryRoot::Mmc, MemoryFigure::FreeBytes),
         hex("83 0019 CB633A119B 4C 0011 32 0C 02 0A 005C006D006D0063 0000")},
        {"second figure of mmc", GetMemorySizeRequest(MemoryRoot::Mmc, MemoryFigure::Second),
         hex("83 0019 CB633A119B 4C 0011 32 0C 01 0A 005C006D006D0063 0000")},
        {"free bytes of user", GetMemorySizeRequest(MemoryRoot::User, MemoryFigure::FreeBytes),
         hex("83 001B CB633A119B 4C 0013 32 0E 02 0C 005C0075007300650072 0000")},
        {"second figure of user", GetMemorySizeRequest(MemoryRoot::User, MemoryFigure::Second),
         hex("83 001B CB633A119B 4C 0013 32 0E 01 0C 005C0075007300650072 0000")},
        {"GET file a.txt", GetFileRequest("a.txt"), hex("83 0017 CB633A119B 01 000F 0061002E007400780074 0000")},
        {"delete a.txt", PutDeleteRequest("a.txt"), hex("82 0017 CB633A119B 01 000F 0061002E007400780074 0000")},
        {"rename a to b in user", PutMoveRequest(MovePathPrefix({"user"}) + "a", MovePathPrefix({"user"}) + "b"),
         hex("82 0031 CB633A119B 4C 0029 34 04") + "move" + hex("35 0E") + wide("/user/a") + hex("36 0E") +
             wide("/user/b")},
        {"end of the upload of x.jpg in mmc",
         PutMoveRequest(MovePathPrefix({"mmc"}) + "~x.jpg.tmp", MovePathPrefix({"mmc"}) + "x.jpg"),
         hex("82 0047 CB633A119B 4C 003F 34 04") + "move" + hex("35 1E") + wide("/mmc/~x.jpg.tmp") + hex("36 14") +
             wide("/mmc/x.jpg")},
        {"upload of a.txt in one packet", PutFirstRequest("a.txt.tmp", 5, modified, "hello", true),
         hex("82 0040 CB633A119B 01 0019 007E") + wide("a.txt.tmp") + hex("0000 C3 00000005 44 0012") +
             "20240131T235958" + hex("49 0008") + "hello"},
        {"upload of an empty file", PutFirstRequest("e.tmp", 0, modified, {}, true),
         hex("82 0033 CB633A119B 01 0011 007E") + wide("e.tmp") + hex("0000 C3 00000000 44 0012") +
             "20240131T235958" + hex("49 0003")},
        {"first of several packets", PutFirstRequest("b.tmp", 4097, modified, QByteArray(4096, 'z'), false),
         hex("02 1033 CB633A119B 01 0011 007E") + wide("b.tmp") + hex("0000 C3 00001001 44 0012") +
             "20240131T235958" + hex("48 1003") + QByteArray(4096, 'z')},
        {"next packet, not the last", PutNextRequest("xy", false), hex("02 000D CB633A119B 48 0005") + "xy"},
        {"last packet of one byte", PutNextRequest("q", true), hex("82 000C CB633A119B 49 0004") + "q"},
        {"attributes of a.txt.tmp", PutAttributesRequest("a.txt.tmp"),
         hex("82 002E CB633A119B 01 0019 007E") + wide("a.txt.tmp") + hex("0000 4C 000D 38 08 22525744 22225222")},
    };
    // Compared as spaced hex strings, so a failing case prints bytes a reader can line up.
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.toHex(' ').toStdString(), c.expected.toHex(' ').toStdString()) << c.what;
        // The length field always counts the whole packet.
        EXPECT_EQ((uchar(c.request[1]) << 8) | uchar(c.request[2]), c.request.size()) << c.what;
    }
}

// mid(13) skips the opcode, length, flags, constants, connection id and the Name header's
// identifier and length; in PutDeleteRequest, which has no flags or constants, the first code unit
// is at 11.
TEST(ObexRequests, NamesAreUtf16BigEndian) {
    // Latin-1 characters above 0x7F: 00 and the character's byte.
    EXPECT_EQ(SetPathRequest(QString::fromLatin1("Fotky\xE9")).mid(13).toHex(' '),
              (wide("Fotky") + hex("00E9 0000")).toHex(' '));
    // Beyond Latin-1 the full code unit: ř is 01 59.
    EXPECT_EQ(PutDeleteRequest(QString::fromUtf8("ř.txt")).mid(11, 2).toHex(), QByteArray("0159"));
}

// The length fields of SETPATH and of the Name header used to carry only a
// low byte, which corrupted every packet of a name longer than 120 characters.
TEST(ObexRequests, LongNamesGetTheFullSixteenBitLength) {
    // A SETPATH packet is 13 fixed bytes plus 2 per character plus the 2-byte terminator: 120
    // characters give 255 (00FF) and 121 give 257 (0101). The Name header counts all but the 10
    // bytes before it: F5 and F7.
    const QString name120(120, QLatin1Char('n'));
    const QByteArray setPath120 = SetPathRequest(name120);
    ASSERT_EQ(setPath120.size(), 255);
    EXPECT_EQ(setPath120.left(3).toHex(), QByteArray("8500ff"));
    EXPECT_EQ(setPath120.mid(10, 3).toHex(), QByteArray("0100f5"));

    const QByteArray setPath121 = SetPathRequest(name120 + "n");
    ASSERT_EQ(setPath121.size(), 257);
    EXPECT_EQ(setPath121.left(3).toHex(), QByteArray("850101"));
    EXPECT_EQ(setPath121.mid(10, 3).toHex(), QByteArray("0100f7"));

    // 200 characters: 13 + 400 = 413 = 019D, and the Name header is 413 - 8 = 405 = 0195; a create
    // is 2 bytes longer (019F) for flags and constants, and a GET file has the delete's layout.
    const QByteArray delete200 = PutDeleteRequest(QString(200, QLatin1Char('d')));
    EXPECT_EQ(delete200.size(), 2 * 200 + 13);
    EXPECT_EQ(delete200.mid(1, 2).toHex(), QByteArray("019d"));
    EXPECT_EQ(delete200.mid(8, 3).toHex(), QByteArray("010195"));
    EXPECT_EQ(SetPathCreateRequest(QString(200, QLatin1Char('c'))).mid(1, 2).toHex(), QByteArray("019f"));
    EXPECT_EQ(GetFileRequest(QString(200, QLatin1Char('g'))).mid(1, 2).toHex(), QByteArray("019d"));
}

// Move paths get one-byte lengths after 35 and 36, so 127 characters (254 bytes) fit and 128 throw
// Chyba; 21 is the fixed part, 3 + 5 + 3 + 2 + 4 for "move" + 2 + 2. Forty thousand characters
// exceed even a 16-bit length.
TEST(ObexRequests, WhatCannotBeEncodedIsRefusedNotTruncated) {
    const QString path127 = "/" + QString(126, QLatin1Char('p'));
    EXPECT_EQ(PutMoveRequest(path127, "/b").size(), 2 * 127 + 2 * 2 + 21);
    EXPECT_THROW(PutMoveRequest(path127 + "p", "/b"), Chyba);
    EXPECT_THROW(PutMoveRequest("/a", path127 + "p"), Chyba);
    EXPECT_THROW(SetPathRequest(QString(40000, QLatin1Char('x'))), Chyba);
    EXPECT_THROW(PutDeleteRequest(QString(40000, QLatin1Char('x'))), Chyba);
}

// Only the first component counts, matched exactly and by case: "mmc" and "user" name a memory,
// while "MMC", "mmc2", an empty path or a root name further on give none.
TEST(ObexRequests, TheMemoryOfAFolderIsItsFirstComponent) {
    const struct {
        QStringList path;
        std::optional<MemoryRoot> memory;
    } cases[] = {
        {{"mmc"}, MemoryRoot::Mmc},
        {{"user", "Pictures", "mmc"}, MemoryRoot::User},
        {{}, std::nullopt},
        {{"MMC"}, std::nullopt},
        {{"mmc2"}, std::nullopt},
        {{"Pictures", "user"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoryRootOf(c.path), c.memory) << c.path.join('\\').toStdString();
}
