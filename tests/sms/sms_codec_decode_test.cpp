// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding PDUs from the phone's message store.
#include "sms/codec/text2pdu.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// Stored outgoing messages carry no time stamp and show the time of reading.
const QDateTime ReadingTime(QDate(2026, 12, 5), QTime(7, 30, 13));
// The date text expected for ReadingTime: the hour is not padded and a colon comes before the last
// two digits, unlike the dot in the stamps of the received messages below.
const char ReadingTimeText[] = "05.12.2026 7:30:13:00";

// Every decode gets the fixed ReadingTime, so the dates expected of stored outgoing messages do
// not depend on when the test runs.
DecodedSms decode(const QString& pdu) {
    return TText2pdu().smstotext(pdu, ReadingTime);
}

// Renders a concatenation as "reference part/count", for example "167 1/2", or as "none" without
// one, so each case compares a single printable string.
std::string concatenationText(const std::optional<SmsConcatenation>& c) {
    return c ? std::to_string(c->reference) + " " + std::to_string(c->part) + "/" + std::to_string(c->count) : "none";
}

}  // namespace

// The first four are widely published captures of real traffic; the others
// are built field by field in the layouts of 3GPP TS 23.040 as phones write
// them (user data packed independently of this codec).
TEST(SmsDecode, RealPdusGiveTheirFields) {
    // One row per PDU with the expected direction, service centre, number, date text, text,
    // alphabet, message class (-1 where none is given) and concatenation in the form
    // concatenationText prints. Outgoing rows expect ReadingTimeText as their date.
    const struct {
        const char* name;
        const char* pdu;
        bool outgoing;
        const char* serviceCentre;
        const char* number;
        const char* dateTime;
        const char16_t* text;
        SmsAlphabet alphabet;
        int messageClass;
        const char* concatenation;
    } cases[] = {
        {"deliver, 7-bit, odd address length with filler",
         "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07", false, "31624000000",
         "31641600986", "26.08.2002 19:37:41.80", u"How are you?", SmsAlphabet::Gsm7, -1, "none"},
        {"deliver, 7-bit, national number",
         "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37", false, "27381000015",
         "27838890001", "29.03.2099 15:16:59.08", u"hellohello", SmsAlphabet::Gsm7, -1, "none"},
        {"deliver, alphanumeric sender",
         "0791448720003023240DD0E474D81C0EBB010000111011315214000BE474D81C0EBB5DE3771B", false, "447802000332",
         "diafaan", "11.01.2011 13:25:41.00", u"diafaan.com", SmsAlphabet::Gsm7, -1, "none"},
        {"submit, no service centre, relative validity", "0011000B916407281553F80000AA0AE8329BFD4697D9EC37", true,
         "", "46708251358", ReadingTimeText, u"hellohello", SmsAlphabet::Gsm7, -1, "none"},
        {"deliver, UCS2 Czech text",
         "0791246030500200040C912460302143650008422152810300402800500159"
         "00ED006C006901610020017E006C00750165006F0075010D006B00FD0020006B016F0148",
         false, "420603052000", "420603123456", "25.12.2024 18:30:00.04", u"Příliš žluťoučký kůň",
         SmsAlphabet::Ucs2, -1, "none"},
        {"deliver, UCS2 with data coding 09", "0791246030500200040C9124603021436500094221528103004004016520AC", false,
         "420603052000", "420603123456", "25.12.2024 18:30:00.04", u"ť€", SmsAlphabet::Ucs2, -1, "none"},
        {"deliver, 7-bit with escapes and GSM letters",
         "0791246030500200040C912460302143650000422152810300402AC3B23BAC03C56030D0A60C0280363CFCC607DAF4401B547E9302"
         "6D28910D0524A881C0FE1F",
         false, "420603052000", "420603123456", "25.12.2024 18:30:00.04", u"Cena: 100 € @ [x] ~ {y} ^_^ $5 ¿ü?",
         SmsAlphabet::Gsm7, -1, "none"},
        {"deliver, class 0", "0791246030500200040C91246030214365001042215281030040064676788E0E01", false,
         "420603052000", "420603123456", "25.12.2024 18:30:00.04", u"Flash!", SmsAlphabet::Gsm7, 0, "none"},
        {"deliver, 8-bit data to a port (header skipped, no concatenation)",
         "0791246030500200440C9124603021436500F5422152810300402806050423F40000424547494E3A56434152440D0A4E3A4E6F76E1"
         "6B0D0A454E443A56434152440D0A",
         false, "420603052000", "420603123456", "25.12.2024 18:30:00.04", u"BEGIN:VCARD\r\nN:Nov\u00E1k\r\nEND:VCARD\r\n",
         SmsAlphabet::Data8, 1, "none"},
        {"deliver, concatenated 7-bit part 1, 8-bit reference",
         "0791246030500200440C91246030214365000042215281030040A0050003A70201A061391DF4769741783C1E8FC7E3F1783C1E8FC7"
         "E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C"
         "1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3"
         "F1783C1E8FC7E3F1783C1E8FC7E3F1",
         false, "420603052000", "420603123456", "25.12.2024 18:30:00.04",
         u"Part one "
         u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         SmsAlphabet::Gsm7, -1, "167 1/2"},
        {"deliver, concatenated 7-bit part 2",
         "0791246030500200440C9124603021436500004221528103004014050003A70202C26E32081E96D341F4FBDB05", false,
         "420603052000", "420603123456", "25.12.2024 18:30:00.04", u"and part two.", SmsAlphabet::Gsm7, -1,
         "167 2/2"},
        {"deliver, concatenated UCS2, 16-bit reference",
         "0791246030500200400C912460302143650008422152810300401D060804123402010044006F0062007200FD002000640065006E00"
         "2C0020",
         false, "420603052000", "420603123456", "25.12.2024 18:30:00.04", u"Dobrý den, ", SmsAlphabet::Ucs2, -1,
         "4660 1/2"},
        {"submit, no validity", "079124603050020001000C9124707721436500000DCA79B90D728741E3F29C5E06", true,
         "420603052000", "420777123456", ReadingTimeText, u"Jsem na ceste", SmsAlphabet::Gsm7, -1, "none"},
        {"submit, absolute validity",
         "079124603050020019000C912470772143650000422152810300400DCA79B90D728741E3F29C5E06", true, "420603052000",
         "420777123456", ReadingTimeText, u"Jsem na ceste", SmsAlphabet::Gsm7, -1, "none"},
        {"submit, enhanced validity",
         "079124603050020009000C912470772143650000010000000000000DCA79B90D728741E3F29C5E06", true, "420603052000",
         "420777123456", ReadingTimeText, u"Jsem na ceste", SmsAlphabet::Gsm7, -1, "none"},
        {"submit, relative validity", "079124603050020011000C912470772143650000A70DCA79B90D728741E3F29C5E06", true,
         "420603052000", "420777123456", ReadingTimeText, u"Jsem na ceste", SmsAlphabet::Gsm7, -1, "none"},
        {"submit, UCS2 with a header", "079124603050020051000C912470772143650008A70E05000311010100410068006F006A",
         true, "420603052000", "420777123456", ReadingTimeText, u"Ahoj", SmsAlphabet::Ucs2, -1, "17 1/1"},
    };
    // Each field is checked on its own, so one wrong field does not hide the others. Strings go
    // through toStdString so a mismatch prints readable text, and SCOPED_TRACE names the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSms sms = decode(QString::fromLatin1(c.pdu));
        // Every PDU here must decode fully, including the 8-bit port message whose header is
        // skipped.
        EXPECT_EQ(sms.status, SmsParse::Ok);
        EXPECT_EQ(sms.outgoing, c.outgoing);
        EXPECT_EQ(sms.serviceCentre.toStdString(), c.serviceCentre);
        EXPECT_EQ(sms.number.toStdString(), c.number);
        EXPECT_EQ(sms.dateTime.toStdString(), c.dateTime);
        // The expected text is UTF-16, so it carries the Czech and GSM letters exactly.
        EXPECT_EQ(sms.text, QString::fromUtf16(c.text));
        EXPECT_EQ(sms.alphabet, c.alphabet);
        EXPECT_EQ(sms.messageClass, c.messageClass);
        EXPECT_EQ(concatenationText(sms.concatenation), c.concatenation);
    }
}

TEST(SmsDecode, FourStringsKeepTheListOrder) {
    // fourStrings must come in the order service centre, number, date text, text.
    const DecodedSms sms = decode(QStringLiteral("07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"));
    EXPECT_EQ(sms.fourStrings(), (QStringList{QStringLiteral("27381000015"), QStringLiteral("27838890001"),
                                              QStringLiteral("29.03.2099 15:16:59.08"), QStringLiteral("hellohello")}));
}

// Only the phone's 7-octet international service centre and the empty one
// are read; anything else gives four empty strings.
TEST(SmsDecode, OtherServiceCentreFormsAreNotAccepted) {
    // The first octet gives the service centre's length and the second its type. "0891", the full
    // PDU behind it and "0781" differ from the accepted 0791 in one of these, while "", "0" and
    // "079" end before a whole prefix.
    for (const char* pdu : {"0891", "08912470338016000F040B911346610089F60000208062917314080CC8F71D14969741F977FD07",
                            "0781", "", "0", "079"}) {
        const DecodedSms sms = decode(QString::fromLatin1(pdu));
        // Refusal clears all four strings rather than keeping any part read before the check.
        EXPECT_EQ(sms.status, SmsParse::NotAccepted) << pdu;
        EXPECT_EQ(sms.fourStrings(), QStringList(4, QString())) << pdu;
    }
}

// The spare bits after 7 septets in 7 octets are padding, not an "@": the
// user data length says how many characters there are.
TEST(SmsDecode, SevenSeptetsInSevenOctetsAreSevenCharacters) {
    // head stops just before the user data length, so the two texts differ only in that length, 7
    // or 8.
    const QString head = QStringLiteral("0791246030500200040C91246030214365000042215281030040");
    // Seven octets hold 56 bits, room for eight septets; with length 7, the zero bits left in the
    // last octet are dropped.
    EXPECT_EQ(decode(head + QStringLiteral("0741F45B0D8AC900")).text, QStringLiteral("Ahoj 12"));
    // With length 8, those same zero bits are read as septet 0, the "@".
    EXPECT_EQ(decode(head + QStringLiteral("0841F45B0D8AC900")).text, QStringLiteral("Ahoj 12@"));
}

// A trailing CR or CR LF, and lower-case hex, decode to the same text as the clean upper-case PDU.
TEST(SmsDecode, ToleratesTheLineEndAndLowerCaseHex) {
    const QString pdu = QStringLiteral("07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07");
    EXPECT_EQ(decode(pdu + QStringLiteral("\r")).text, QStringLiteral("How are you?"));
    EXPECT_EQ(decode(pdu.toLower() + QStringLiteral("\r\n")).text, QStringLiteral("How are you?"));
}

// Headers that do not add up: the decoder keeps what it can and says why it stopped.
TEST(SmsDecode, FaultyUserDataHeaders) {
    // head again stops before the user data length, so each userData string starts with that
    // length and then the header.
    const QString head = QStringLiteral("0791246030500200440C91246030214365000042215281030040");
    // Each case gives the status, the text the decoder keeps, and whether a concatenation was
    // still found.
    const struct {
        const char* name;
        const char* userData;
        SmsParse status;
        const char* text;
        bool concatenated;
    } cases[] = {
        {"part number 0 is not concatenation", "0A050003A70200C2E231", SmsParse::Ok, "abc", false},
        {"element running past its header", "090400034702E0F37A", SmsParse::Ok, "xyz", false},
        {"header longer than the data", "0A05000300A7", SmsParse::Truncated, "", false},
        {"data shorter than its length", "14050003A70201C2E231B9", SmsParse::Truncated, "abcd", true},
        {"header longer than the user data length", "02050003A70201C2E231", SmsParse::Ok, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSms sms = decode(head + QString::fromLatin1(c.userData));
        // Ok with usable text means the faulty element was passed over. Truncated cases keep
        // whatever text came before the data ran out, as "abcd" shows.
        EXPECT_EQ(sms.status, c.status);
        EXPECT_EQ(sms.text.toStdString(), c.text);
        EXPECT_EQ(sms.concatenation.has_value(), c.concatenated);
        // The number comes before the user data, so it decodes in full whatever the header does;
        // only the status, the text kept and the concatenation vary.
        EXPECT_EQ(sms.number.toStdString(), "420603123456");
    }
}

// Every cut of a PDU, and a stray character at every position, ends in
// short fields and a status that says so, never in a read past the end.
TEST(SmsDecode, TruncatedAndGarbledPdusGiveShortFields) {
    // Three PDUs from the table above, a UCS2 text, a concatenated 7-bit part and a submit with
    // absolute validity, so the cuts land in every kind of field.
    for (const char* whole : {"0791246030500200040C912460302143650008422152810300402800500159"
                              "00ED006C006901610020017E006C00750165006F0075010D006B00FD0020006B016F0148",
                              "0791246030500200440C9124603021436500004221528103004014050003A70202C26E32081E96D341F4FB"
                              "DB05",
                              "079124603050020019000C912470772143650000422152810300400DCA79B90D728741E3F29C5E06"}) {
        const QString pdu = QString::fromLatin1(whole);
        const DecodedSms full = decode(pdu);
        // The whole PDU must decode cleanly, or the prefixes compared below would mean nothing.
        ASSERT_TRUE(full.ok()) << whole;
        // Each cut keeps the first cut characters; cut 0 gives the empty string.
        for (qsizetype cut = 0; cut < pdu.size(); ++cut) {
            SCOPED_TRACE(pdu.left(cut).toStdString());
            // Both the bare prefix and the whole PDU with a non-hex 'G' inserted at the cut are
            // decoded.
            for (const QString& faulty : {pdu.left(cut), pdu.left(cut) + u'G' + pdu.mid(cut)}) {
                const DecodedSms sms = decode(faulty);
                const bool accepted = faulty.startsWith(u"0791");
                // Cut 2 with the G gives "07G91…", which does not start with 0791, so NotAccepted
                // wins over Garbled. Cut 5 alone gives "07912", an odd digit count, so Garbled.
                // Cut 6 gives "079124", so Truncated.
                const SmsParse expected = !accepted                           ? SmsParse::NotAccepted
                                          : faulty.size() % 2 || faulty.contains(u'G') ? SmsParse::Garbled
                                                                                      : SmsParse::Truncated;
                EXPECT_EQ(sms.status, expected);
                // Whatever text the decoder keeps must be a start of the full text: it may stop
                // early but never yields other characters.
                EXPECT_TRUE(full.text.startsWith(sms.text)) << sms.text.toStdString();
                // Number and service centre come out either whole or empty, never as part of the
                // digits.
                EXPECT_TRUE(sms.number.isEmpty() || sms.number == full.number);
                EXPECT_TRUE(sms.serviceCentre.isEmpty() || sms.serviceCentre == full.serviceCentre);
            }
        }
    }
}
