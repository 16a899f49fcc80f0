// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding single messages: alphabet choice, packing, header fields.
#include "sms/codec/text2pdu.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

const QString Number = QStringLiteral("420123456789");

SubmitPdu encodeOne(const QString& text, bool report = false) {
    const QList<SubmitPdu> pdus = TText2pdu().texttosms(Number, text, QStringLiteral("C4"), report);
    EXPECT_EQ(pdus.size(), 1) << text.toStdString();
    return pdus.value(0);
}

}  // namespace

// Whole PDUs and lengths, the expected values packed independently of the codec.
TEST(SmsEncode, BuildsWholeSubmitPdus) {
    const struct {
        const char16_t* text;
        bool report;
        const char* pdu;
        const char* length;
    } cases[] = {
        {u"Hi", false, "0011000C912410325476980000C402C834", "16"},
        // A 7-septet text leaves its last octet 0.
        {u"Ahoj 12", false, "0011000C912410325476980000C40741F45B0D8AC900", "21"},
        // 8 septets fill 7 octets, 9 need 8.
        {u"Ahoj 123", false, "0011000C912410325476980000C40841F45B0D8AC966", "21"},
        {u"Ahoj 1234", false, "0011000C912410325476980000C40941F45B0D8AC96634", "22"},
        // A delivery report sets the first octet to 31.
        {u"{x}", true, "0031000C912410325476980000C4051B147E9302", "19"},
        // ř chooses UCS2 with data coding 09 for the whole text.
        {u"řeka", false, "0011000C912410325476980009C40801590065006B0061", "22"},
        {u"Čau", true, "0031000C912410325476980009C406010C00610075", "20"},
        // An empty text goes with empty user data.
        {u"", false, "0011000C912410325476980000C400", "14"},
    };
    for (const auto& c : cases) {
        const SubmitPdu pdu = encodeOne(QString::fromUtf16(c.text), c.report);
        EXPECT_EQ(pdu.pdu.toStdString(), c.pdu) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(pdu.length.toStdString(), c.length) << QString::fromUtf16(c.text).toStdString();
    }
}

// The code-page byte used to go out as the septet, so "@" arrived as "¡",
// "$" as "¤" and "_" as "§".
TEST(SmsEncode, TranslatesToTheGsmAlphabetNotTheCodePage) {
    EXPECT_EQ(encodeOne(QStringLiteral("@$_")).pdu.toStdString(), "0011000C912410325476980000C403004104");
}

// é and ü are in the GSM alphabet and no longer force UCS2; ç, ť and
// characters outside the basic plane do, each by its own code point.
TEST(SmsEncode, ChoosesUcs2OnlyForCharactersOutsideTheGsmAlphabet) {
    const struct {
        const char16_t* text;
        const char* pdu;
    } cases[] = {
        {u"Café über", "0011000C912410325476980000C409C3B0B900F28BCB72"},
        {u"Garçon", "0011000C912410325476980009C40C00470061007200E7006F006E"},
        {u"ťuk", "0011000C912410325476980009C40601650075006B"},
        {u"\U0001F600 ok", "0011000C912410325476980009C40AD83DDE000020006F006B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeOne(QString::fromUtf16(c.text)).pdu.toStdString(), c.pdu);
}

TEST(SmsEncode, Ucs2ConversionsUseTheCodePointOfEveryCharacter) {
    const TText2pdu codec;
    EXPECT_EQ(codec.texttoucs2(QStringLiteral("A")).toStdString(), "0041");
    EXPECT_EQ(codec.texttoucs2(QStringLiteral("Čau")).toStdString(), "010C00610075");
    EXPECT_EQ(codec.texttoucs2(QStringLiteral("ť")).toStdString(), "0165");
    EXPECT_EQ(codec.ucs2totext(QStringLiteral("0165010D")), QStringLiteral("ťč"));
    EXPECT_EQ(codec.ucs2totext(QStringLiteral("D83DDE00")), QStringLiteral("\U0001F600"));
    // A group that is not hex ends the text; a short leftover is ignored.
    EXPECT_EQ(codec.ucs2totext(QStringLiteral("0041zz420042")), QStringLiteral("A"));
    EXPECT_EQ(codec.ucs2totext(QStringLiteral("004100")), QStringLiteral("A"));
}

TEST(SmsEncode, MojeCZReplacesOnlyTheThreeRawSeptetCodes) {
    const TText2pdu codec;
    EXPECT_EQ(codec.MojeCZ(QString::fromUtf16(u"\u0005\u0007\u007F")), QStringLiteral("eia"));
    EXPECT_EQ(codec.MojeCZ(QStringLiteral("éìà řeka\u0006")), QStringLiteral("éìà řeka\u0006"));
}
