// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/codec/favourite_records.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// One record as the file has it, built byte by byte.
QByteArray Record(int nameLength, const QByteArray& name, int pathLength, const QByteArray& path) {
    // The layout is: byte 0 is the name length, bytes 1–50 the name, byte 51 the path length, and
    // bytes 52–306 the path, so 1+50+1+255 = 307. The 'Z' filler checks that the decoder goes by
    // the length bytes.
    QByteArray record(FavouriteRecordLayout::RecordSize, 'Z');  // unused bytes are whatever was there
    record[0] = static_cast<char>(nameLength);
    record.replace(1, name.size(), name);
    record[51] = static_cast<char>(pathLength);
    record.replace(52, path.size(), path);
    return record;
}

}  // namespace

TEST(FavouriteRecords, LayoutOfOneRecord) {
    // "Hudba č." is 8 characters. "č" becomes one Windows-1250 byte, so the name takes 8 bytes,
    // and the other 50−8 = 42 name bytes are zeros.
    const QByteArray bytes = EncodeFavouriteRecords({{QString::fromUtf8("Hudba č."), "/home/ann/"}});
    ASSERT_EQ(bytes.size(), 307);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes.mid(1, 8), QByteArray("Hudba \xE8."));  // Windows-1250
    EXPECT_EQ(bytes.mid(9, 42), QByteArray(42, '\0'));
    EXPECT_EQ(bytes[51], 10);
    EXPECT_EQ(bytes.mid(52, 10), QByteArray("/home/ann/"));
}

TEST(FavouriteRecords, ReadBackAsWrittenWithNamesAndPathsCut) {
    const QString sixty(60, QLatin1Char('n'));
    const QString long300(300, QLatin1Char('p'));
    const QList<FavouriteRecord> written = {
        {"Music", "/home/ann/Music/"}, {sixty, "mmc\\Pictures\\"}, {"top", ""}, {"Music", "/srv/"}, {"", long300}};
    // A round trip cuts the 60-character name to 50 and the 300-character path to 255. An empty
    // path, an empty name and a repeated name come back as written.
    const QList<FavouriteRecord> read = DecodeFavouriteRecords(EncodeFavouriteRecords(written));
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read[0], written[0]);
    EXPECT_EQ(read[1].name, QString(50, QLatin1Char('n')));
    EXPECT_EQ(read[2], written[2]);
    EXPECT_EQ(read[3], written[3]);  // same name twice stays two records
    EXPECT_EQ(read[4].path.size(), 255);
    // StoredFavourite applies the same 50-character cut to names.
    EXPECT_EQ(StoredFavourite(sixty, "x").name.size(), 50);
}

TEST(FavouriteRecords, DamagedFilesGiveWhatIsWhole) {
    const struct {
        const char* what;
        QByteArray bytes;
        QList<FavouriteRecord> records;
    } cases[] = {
        {"empty", {}, {}},
        {"partial record only", Record(3, "abc", 2, "/x").left(306), {}},
        {"partial last record", Record(3, "abc", 2, "/x") + QByteArray(100, 'q'), {{"abc", "/x"}}},
        {"name length over 50", Record(200, QByteArray(50, 'a'), 1, "/"), {{QString(50, 'a'), "/"}}},
        {"path length over 255", Record(1, "n", 255, QByteArray(255, 'p')).replace(51, 1, "\xFF"),
         {{"n", QString(255, 'p')}}},
        {"lengths zero", Record(0, "ignored", 0, "ignored"), {{"", ""}}},
    };
    // Each damaged case decodes to the whole records it holds. A 306-byte piece gives nothing,
    // trailing bytes after a record are ignored, and a name length byte of 200 reads only the
    // 50-byte field.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeFavouriteRecords(c.bytes), c.records) << c.what;
}

TEST(FavouriteRecords, PathsThatCannotBeKeptWhole) {
    EXPECT_TRUE(PathFitsFavourite("/home/ann/"));
    EXPECT_TRUE(PathFitsFavourite(QString::fromUtf8("/data/Píseň/")));
    EXPECT_TRUE(PathFitsFavourite(QString(255, 'p')));
    EXPECT_FALSE(PathFitsFavourite(QString(256, 'p')));
    // A path fits only if it is at most 255 characters and every character can be written in the
    // code page.
    EXPECT_FALSE(PathFitsFavourite(QString::fromUtf8("/data/日本/")));  // not in the code page
}

TEST(FavouriteRecords, PhonePathsAndTheirComponents) {
    const struct {
        QStringList components;
        const char* path;
    } cases[] = {{{}, ""}, {{"mmc"}, "mmc\\"}, {{"mmc", "Pictures"}, "mmc\\Pictures\\"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PhoneFavouritePath(c.components), c.path);
        EXPECT_EQ(PhoneFavouriteComponents(c.path), c.components) << c.path;
    }
    // Text after the last "\" is dropped.
    EXPECT_EQ(PhoneFavouriteComponents("mmc\\Pic"), QStringList{"mmc"});
    // Without any "\" there is no whole component, so the list is empty.
    EXPECT_EQ(PhoneFavouriteComponents("user"), QStringList{});
}
