// SPDX-License-Identifier: GPL-3.0-or-later
// The phone's message listing: entries read line by line from a reply in
// any shape a phone sends it, parts of long messages joined into one row,
// and the list's order.
#include "phonesim/lib/sms_pdu.h"
#include "sms/codec/sms_compare.h"
#include "sms/codec/sms_list_reply.h"
#include "sms/codec/sms_rows.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using phonesim::sms::Concatenation;
using phonesim::sms::Text;

// Service centre written into every PDU built in these tests.
const QString Centre = QStringLiteral("+420603052000");

// Builds a hex SMS-DELIVER PDU: part makes it one part of a long message, ucs2 picks the 16-bit
// coding, and day changes only the day of the timestamp so that the date cell can be checked.
QByteArray received(const QString& sender, const QString& body, std::optional<Concatenation> part = {},
                    bool ucs2 = false, int day = 1) {
    return phonesim::sms::deliverPdu(Centre, sender, QDateTime(QDate(2026, 12, day), QTime(9, 15, 2)), 4,
                                     Text{body, ucs2, part});
}

// Formats one listing entry as a phone sends it: a +CMGL header with index, status, optional alpha
// and the TPDU length, then the PDU line, each ended by CRLF.
QByteArray entry(int index, int status, const QByteArray& pdu, const QByteArray& alpha = {}) {
    return "+CMGL: " + QByteArray::number(index) + ',' + QByteArray::number(status) + ',' + alpha + ',' +
           QByteArray::number(phonesim::sms::tpduLength(pdu)) + "\r\n" + pdu + "\r\n";
}

// Runs both stages, reply to entries and entries to rows, in the order the program runs them.
QList<SmsRow> rowsOf(const QByteArray& reply) { return SmsRowsFromEntries(SmsListEntries(reply)); }

QStringList texts(const QList<SmsRow>& rows) {
    QStringList result;
    for (const SmsRow& row : rows)
        result.append(row.text);
    return result;
}

}  // namespace

TEST(SmsListReply, EntriesAreReadLineByLineWhateverSurroundsThem) {
    const QByteArray a = received("+420603123456", "Ahoj");
    const QByteArray b = received("+420777888999", "Nazdar");
    // Each case is a whole reply; only +CMGL headers and their PDU lines count, so echoes, blank
    // lines, OK, RING and +CMTI notices must all be passed over.
    const struct {
        const char* name;
        QByteArray reply;
        QList<int> indexes;
    } cases[] = {
        {"echo and final OK", "AT+CMGL=4\r\r\n" + entry(1, 1, a) + "\r\nOK\r\n", {1}},
        {"no echo", "\r\n" + entry(1, 1, a) + entry(2, 0, b) + "\r\nOK\r\n", {1, 2}},
        {"three- and four-digit indexes", entry(123, 1, a) + entry(1234, 1, b) + "OK\r\n", {123, 1234}},
        {"quoted alpha, empty or with a comma", entry(5, 1, a, "\"\"") + entry(6, 1, b, "\"Novak, Jan\"") + "OK\r\n",
         {5, 6}},
        {"unsolicited notices between and inside entries",
         "+CMTI: \"ME\",7\r\n+CMGL: 1,1,,25\r\n+CMTI: \"SM\",8\r\n" + a + "\r\nRING\r\n" + entry(2, 1, b) + "OK\r\n",
         {1, 2}},
        {"only OK", "AT+CMGL=0\r\r\nOK\r\n", {}},
        {"LF line ends only", "+CMGL: 3,1,,20\n" + a + "\nOK\n", {3}},
    };
    // Every entry must also carry a PDU, which checks that a notice between a header and its PDU
    // line is not taken as the PDU.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<SmsListEntry> entries = SmsListEntries(c.reply);
        QList<int> indexes;
        for (const SmsListEntry& e : entries) {
            indexes.append(e.index);
            EXPECT_FALSE(e.pdu.isEmpty());
        }
        EXPECT_EQ(indexes, c.indexes);
    }
}

TEST(SmsListReply, AnEntryWithoutItsPduLineIsKeptEmptyAndABadIndexDropped) {
    const QByteArray a = received("+420603123456", "Ahoj");
    // Header 4 is followed straight by another header, so it has no PDU line; the header with
    // index x is dropped together with the PDU line after it, and that line is not given to entry
    // 4.
    const QList<SmsListEntry> entries =
        SmsListEntries("+CMGL: 4,1,,25\r\n+CMGL: x,1,,25\r\n" + a + "\r\n" + entry(9, 3, a) + "OK\r\n");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].index, 4);
    EXPECT_TRUE(entries[0].pdu.isEmpty());
    EXPECT_EQ(entries[1].index, 9);
    EXPECT_EQ(entries[1].status, 3);
}

TEST(SmsRows, PartsAreJoinedByTheirConcatenationElementInPartOrder) {
    const QString sender = QStringLiteral("+420605111222");
    const QByteArray reply =
        // A three-part message listed out of order, interleaved with a
        // two-part one in UCS2 and an ordinary message.
        entry(7, 1, received(sender, "three", Concatenation{9, 3, 3})) +
        entry(3, 1, received(sender, QString::fromUtf8("Příliš "), Concatenation{0x2A, 2, 1}, true)) +
        entry(5, 1, received(sender, "one ", Concatenation{9, 3, 1})) +
        entry(4, 1, received("+420603123456", "plain")) +
        entry(6, 1, received(sender, QString::fromUtf8("žluťoučký"), Concatenation{0x2A, 2, 2}, true)) +
        entry(8, 1, received(sender, "two ", Concatenation{9, 3, 2})) +
        // Same reference and count from another sender: another message.
        entry(10, 1, received("+420777000111", "orphan", Concatenation{9, 3, 2})) + "OK\r\n";
    // Parts are matched by sender as well as reference and count: references 9 and 0x2A each join
    // into one row, while the other sender's part stays alone.
    const QList<SmsRow> rows = rowsOf(reply);
    ASSERT_EQ(rows.size(), 4);
    // The orphan is part 2 of 3, so a MissingPart marker stands in the text for part 1 before it
    // and for part 3 after it.
    EXPECT_EQ(texts(rows), (QStringList{"one two three", QString::fromUtf8("Příliš žluťoučký"), "plain",
                                        MissingPart + "orphan" + MissingPart}));
    // Indexes follow part order, not listing order, and indexCaption joins them with a comma and a
    // space.
    EXPECT_EQ(rows[0].indexes, (QList<int>{5, 8, 7}));
    EXPECT_EQ(rows[0].indexCaption(), "5, 8, 7");
    EXPECT_FALSE(rows[0].incomplete);
    EXPECT_EQ(rows[1].indexes, (QList<int>{3, 6}));
    EXPECT_TRUE(rows[3].incomplete);
    EXPECT_EQ(rows[3].indexes, QList<int>{10});
}

TEST(SmsRows, CellsOfReceivedStoredAndUnreadableMessages) {
    const QString e160 = QString::fromUtf8("é") + QString(159, u'x');
    const QByteArray stored = phonesim::sms::submitPdu(Centre, "+420777888999", Text{"sent", false, {}});
    // Day 5 shows in the date cell as dd.MM.yyyy HH:mm:ss.
    const QByteArray reply = entry(1, 1, received("+420603123456", e160, {}, false, 5)) + entry(2, 3, stored) +
                             // Cut in the middle of its user data, and not hex at all.
                             entry(3, 1, received("+420603123456", "Ahoj, zitra v 10 u kina?").left(60)) +
                             "+CMGL: 4,1,,20\r\nZZ-garbled\r\nOK\r\n";
    const QList<SmsRow> rows = rowsOf(reply);
    ASSERT_EQ(rows.size(), 4);
    // Cells are index, date, an empty name, the number without its plus and the text; 160
    // characters including an é stay a single row with the full text.
    EXPECT_EQ(rows[0].cells(), (QStringList{"1", "05.12.2026 09:15:02", "", "420603123456", e160}));
    EXPECT_FALSE(rows[0].unreadable);
    // A stored message has no time of its own; its name cell is empty too.
    EXPECT_EQ(rows[1].cells(), (QStringList{"2", "", "", "420777888999", "sent"}));
    // A PDU cut in its user data still yields the sender and the text before the cut, but the row
    // is marked unreadable.
    EXPECT_TRUE(rows[2].unreadable);
    EXPECT_EQ(rows[2].number, "420603123456");
    EXPECT_TRUE(QString("Ahoj, zitra v 10 u kina?").startsWith(rows[2].text));
    EXPECT_TRUE(rows[3].unreadable);
    // A line that is not hex at all is kept as the row's text, so that it can still be seen.
    EXPECT_EQ(rows[3].text, "ZZ-garbled");
}

TEST(SmsCompare, EveryColumnGivesATotalOrderWithTiesByIndex) {
    auto row = [](int index, const char* date, const char* number, const char* text) {
        SmsRow r;
        r.indexes = {index};
        r.date = QString::fromUtf8(date);
        r.number = QString::fromUtf8(number);
        r.text = QString::fromUtf8(text);
        return r;
    };
    const QList<SmsRow> rows = {
        row(12, "02.12.2026 18:40:55", "+420777888999", "beta"),
        row(3, "", "+420603123456", "Alfa"),
        row(105, "01.12.2026 09:15:02", "+420603123456", "alfa"),
        row(7, "02.12.2026 18:40:55", "603987654", "Čau"),
    };
    // Column 0 orders indexes as numbers, so 105 comes after 12, which text order would reverse;
    // column 3 puts both +420603123456 rows first and 603987654 last.
    const struct {
        int column;
        QList<int> order;
    } cases[] = {
        {0, {3, 7, 12, 105}},
        {1, {3, 105, 7, 12}},   // no date first, equal times by index
        {2, {3, 7, 12, 105}},   // every name is empty
        {3, {3, 105, 12, 7}},
        {4, {3, 105, 12, 7}},   // case ignored, ties by index
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        QList<SmsRow> sorted = rows;
        std::sort(sorted.begin(), sorted.end(),
                  [&](const SmsRow& a, const SmsRow& b) { return SMSCompare(a, b, c.column) < 0; });
        QList<int> order;
        for (const SmsRow& r : sorted)
            order.append(r.indexes.first());
        EXPECT_EQ(order, c.order);
        // Every pair, a row with itself included, must compare with opposite signs both ways, so
        // std::sort gets a consistent ordering for each column.
        for (const SmsRow& a : rows)
            for (const SmsRow& b : rows)
                EXPECT_EQ(SMSCompare(a, b, c.column), -SMSCompare(b, a, c.column));
    }
}
