// SPDX-License-Identifier: GPL-3.0-or-later
// Reading, sending and deleting messages against the simulated phone, at
// every line setting.
#include "sms/codec/sms_list_reply.h"
#include "sms_phone.h"

#include "support/qt_print.h"

using phonesim::sms::Concatenation;
using Filter = SmsStatusFilter;

namespace {

// Collects each row's joined text in row order, so that a whole listing can be compared with one
// expected list.
QStringList texts(const QList<SmsRow>& rows) {
    QStringList result;
    for (const SmsRow& row : rows)
        result << row.text;
    return result;
}

// The phone's copies of the messages it sent, joined as the list joins them.
QList<SmsRow> sentCopies(const phonesim::PhoneSimulator& phone) {
    // Only entries with status StoredSent are kept, so received and unsent messages in the store
    // never appear; the status is passed as its integer value, as a listing entry carries it.
    QList<SmsListEntry> entries;
    for (const phonesim::SmsMessage& m : phone.smsMessages())
        if (m.status == phonesim::SmsStatus::StoredSent)
            entries.append({m.index, int(m.status), QString::fromLatin1(m.pdu)});
    return SmsRowsFromEntries(entries);
}

// First octet and validity octet of a stored SMS-SUBMIT to a 12-digit number.
std::pair<QByteArray, QByteArray> submitOctets(const QByteArray& pdu) {
    // The PDU is hex and its first octet is the length in octets of the service-centre part, so
    // the TPDU starts 2 + 2 × that length hex characters in.
    const int centre = QByteArray::fromHex(pdu.left(2)).at(0);
    const QByteArray tpdu = pdu.mid(2 + 2 * centre);
    // In an SMS-SUBMIT the validity octet follows the first octet, reference, address length,
    // address type, six octets for twelve digits, protocol id and coding: 2+2+2+2+12+2+2 = 24 hex
    // characters in.
    return {tpdu.mid(0, 2), tpdu.mid(2 * 12, 2)};
}

// Every test message goes to the same twelve-digit recipient through the same centre; C4 is the
// validity unless a case gives another, and no delivery report is asked for by default.
SmsOutgoing message(const QString& text, const QString& validity = "C4", bool report = false) {
    return {QStringLiteral("420603123456"), text, validity, report, QStringLiteral("+420603052000")};
}

}  // namespace

// Each test below runs once per line setting; the shared fixture supplies startPhone, run and
// list, and the signals it collects.
class SmsEngineTest : public SmsPhoneTest {};

TEST_P(SmsEngineTest, EachFilterListsItsMessagesAndAnEmptyAnswerGivesAnEmptyList) {
    startPhone();
    // listedIndexes flattens each row's indexes, so a joined row contributes every one of its
    // parts.
    EXPECT_EQ(listedIndexes(Filter::ReceivedUnread), (QList<int>{2, 5, 9}));
    // Listing marked them read: the second answer is only "OK".
    const auto again = list(Filter::ReceivedUnread);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isEmpty());
    EXPECT_EQ(listedIndexes(Filter::StoredUnsent), QList<int>{10});
    EXPECT_EQ(listedIndexes(Filter::StoredSent), QList<int>{11});
    // 2, 5 and 9 now appear among the read messages, because the unread listing above changed
    // their status.
    EXPECT_EQ(listedIndexes(Filter::ReceivedRead), (QList<int>{1, 2, 3, 4, 5, 7, 8, 9, 12, 105}));
    // Ten read entries plus unsent 10 and sent 11 make 12 stored entries; with 3 and 4 joined that
    // is 11 rows.
    const auto all = list(Filter::All);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 11);  // 3 and 4 are one message
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_P(SmsEngineTest, PartsOfLongMessagesAreJoined) {
    const QString a = QStringLiteral("+420605111222");
    const QString e160 = QString::fromUtf8("é") + QString(159, u'x');
    // Parts are stored out of order and interleaved: reference 7 has parts 1, 2, 3 at indexes 3,
    // 5, 1, reference 5 has two parts at 2 and 4, reference 9 has two UCS2 parts, and reference 11
    // has only its second part.
    startPhone({
        {1, 1, ReceivedPdu(a, "3-", false, Concatenation{7, 3, 3})},
        {2, 1, ReceivedPdu(a, "2a ", false, Concatenation{5, 2, 1})},
        {3, 1, ReceivedPdu(a, "3a ", false, Concatenation{7, 3, 1})},
        {4, 1, ReceivedPdu(a, "2b", false, Concatenation{5, 2, 2})},
        {5, 1, ReceivedPdu(a, "3b ", false, Concatenation{7, 3, 2})},
        {6, 1, ReceivedPdu(a, QString::fromUtf8("Žluťoučký "), true, Concatenation{9, 2, 1})},
        {7, 1, ReceivedPdu(a, QString::fromUtf8("kůň"), true, Concatenation{9, 2, 2})},
        {8, 1, ReceivedPdu(a, "orphan", false, Concatenation{11, 2, 2})},
        {9, 1, ReceivedPdu(a, e160)},
    });
    const auto rows = list(Filter::All);
    ASSERT_TRUE(rows) << failures.join('\n').toStdString();
    // Rows come in the order their message's first entry is listed, and text is joined in part
    // order, not index order; the orphan gets a MissingPart marker where its first part should be.
    EXPECT_EQ(texts(*rows),
              (QStringList{"3a 3b 3-", "2a 2b", QString::fromUtf8("Žluťoučký kůň"), MissingPart + "orphan", e160}));
    // Indexes are kept in part order too: part 1 is at 3, part 2 at 5 and part 3 at 1.
    EXPECT_EQ(rows->at(0).indexes, (QList<int>{3, 5, 1}));
    EXPECT_TRUE(rows->at(3).incomplete);
}

TEST_P(SmsEngineTest, RefusalsAndACutListingAreReportedAndTheNextReadWorks) {
    startPhone();
    // SIM busy.
    phone.faults().setCmsErrorOn("AT+CMGL", 314);
    EXPECT_FALSE(list(Filter::All));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("+CMS ERROR: 314")) << failures[0].toStdString();
    // An empty command with code 0 clears the fault; the refusal must not have cut the connection.
    phone.faults().setCmsErrorOn({}, 0);
    EXPECT_TRUE(channel.Connected());

    // The line goes dead in the middle of the listing, then comes back.
    // A short limit for the answer that never ends only: the others must not
    // run into it under load.
    engine->limits.commandMs = 2000;
    phone.faults().truncateReply(2, 300);  // the answer to AT+CMGL (AT+CMGF=0 is the first)
    EXPECT_FALSE(list(Filter::All));
    // Defaults are restored before the next read, so it is not held to the short limit.
    engine->limits = {};
    ASSERT_EQ(failures.size(), 2);
    // The failure names the command that broke; 4 is the filter sent for All.
    EXPECT_TRUE(failures[1].contains("AT+CMGL=4")) << failures[1].toStdString();

    // A fresh listing after the cut still returns all 11 rows of the default store.
    const auto rows = list(Filter::All);
    ASSERT_TRUE(rows) << failures.join('\n').toStdString();
    EXPECT_EQ(rows->size(), 11);
}

TEST_P(SmsEngineTest, SentTextsDecodeBackFromThePhonesCopy) {
    // The store holds one received message only, so every StoredSent copy seen later comes from
    // the sends below.
    startPhone({{1, 1, ReceivedPdu("+420603123456", "Ahoj")}});
    // A short plain text and a 39-character text with diacritics fit one part each, 161 plain
    // letters need two, and one č plus 70 letters, 71 UCS2 characters, need two; hence sentParts
    // 1, 1, 2, 2.
    const QString texts[] = {
        QStringLiteral("Ahoj, zitra v 10?"),
        QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy."),
        QString(161, u'a'),
        QString::fromUtf8("č") + QString(70, u'x'),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(20).toStdString());
        const int before = int(sentCopies(phone).size());
        run([&] { engine->send(message(text)); });
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        const QList<SmsRow> copies = sentCopies(phone);
        ASSERT_EQ(copies.size(), before + 1);
        // The copy is decoded through the same listing path, so a two-part send must join back
        // into one row with the full text and no part missing.
        EXPECT_EQ(copies.last().text, text);
        // The number comes back without its plus sign.
        EXPECT_EQ(copies.last().number, "420603123456");
        EXPECT_FALSE(copies.last().incomplete);
    }
    EXPECT_EQ(sentParts, (QList<int>{1, 1, 2, 2}));
}

TEST_P(SmsEngineTest, ValidityAndDeliveryReportReachThePhone) {
    startPhone();
    const struct {
        const char* validity;
        bool report;
        const char* firstOctet;
    } cases[] = {{"A7", true, "31"}, {"0B", false, "11"}, {"A7", false, "11"}};
    for (const auto& c : cases) {
        const QList<phonesim::SmsMessage> before = phone.smsMessages();
        run([&] { engine->send(message("x", c.validity, c.report)); });
        QList<phonesim::SmsMessage> added = phone.smsMessages();
        // The message added by this send is the one whose index was not in the store before.
        added.removeIf([&](const phonesim::SmsMessage& m) {
            return std::any_of(before.begin(), before.end(), [&](const auto& b) { return b.index == m.index; });
        });
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(submitOctets(added[0].pdu), std::make_pair(QByteArray(c.firstOctet), QByteArray(c.validity)));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_P(SmsEngineTest, ARefusedOrUnconfirmedMessageIsAFailure) {
    startPhone();
    const qsizetype stored = phone.smsMessages().size();
    phone.faults().setCmsErrorOn("AT+CMGS", 500);
    run([&] { engine->send(message("x")); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("+CMS ERROR: 500")) << failures[0].toStdString();
    phone.faults().setCmsErrorOn({}, 0);
    // A refused send leaves the store as it was.
    EXPECT_EQ(phone.smsMessages().size(), stored);

    // The phone takes the message, but its "+CMGS" answer is lost.
    engine->limits.sendMs = 2000;
    phone.faults().loseReply(4);  // CMGF, CSCA, the prompt, then the result
    run([&] { engine->send(message("y")); });
    engine->limits = {};
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[1].contains("not confirm")) << failures[1].toStdString();
    // An unconfirmed message emits no sent signal, even though the phone stored it.
    EXPECT_TRUE(sentParts.isEmpty());

    // And the line works on.
    run([&] { engine->send(message("z")); });
    EXPECT_EQ(sentParts, QList<int>{1});
}

TEST_P(SmsEngineTest, DeletingRemovesEveryPart) {
    startPhone();
    // Both parts of the joined message go in one operation, which reports a single removal.
    run([&] { engine->remove({3, 4}); });
    EXPECT_EQ(removals, 1);
    QList<int> left;
    for (const phonesim::SmsMessage& m : phone.smsMessages())
        left << m.index;
    EXPECT_EQ(left, (QList<int>{1, 2, 5, 7, 8, 9, 10, 11, 12, 105}));
    // Index 3 no longer exists, so the phone refuses and the engine passes its CMS error on.
    run([&] { engine->remove({3}); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("+CMS ERROR: 321")) << failures[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, SmsEngineTest, ::testing::ValuesIn(LineSettings), LineSettingName);
