// SPDX-License-Identifier: GPL-3.0-or-later
// The GSM 7-bit default alphabet and extension table both ways, and what the
// data coding scheme says about the alphabet.
#include "sms/codec/text2pdu.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// The default alphabet in septet order, as the standard prints it (the
// escape position holds a placeholder and is skipped).
const QString DefaultAlphabet = QString::fromUtf16(
    u"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞ\x1BÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
    u"¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà");

const struct {
    char16_t character;
    int septet;
} ExtensionTable[] = {
    {u'\f', 0x0A}, {u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'\\', 0x2F},
    {u'[', 0x3C},  {u'~', 0x3D}, {u']', 0x3E}, {u'|', 0x40}, {u'€', 0x65},
};

const QString Number = QStringLiteral("420123456789");
// Single message, 12-digit number, no report, validity C4: the user data
// length follows these 28 digits.
const QString GsmHead = QStringLiteral("0011000C912410325476980000C4");

QString hex2(int value) {
    return QString::number(value, 16).rightJustified(2, u'0').toUpper();
}

QString encodeOne(const QString& text) {
    return TText2pdu().texttosms(Number, text, QStringLiteral("C4"), false).value(0).pdu;
}

QString decodeText(const QString& pdu) {
    const DecodedSms sms = TText2pdu().smstotext(pdu);
    EXPECT_TRUE(sms.ok()) << pdu.toStdString();
    return sms.text;
}

}  // namespace

TEST(GsmAlphabet, EveryDefaultCharacterGoesAsItsSeptetAndComesBack) {
    ASSERT_EQ(DefaultAlphabet.size(), 128);
    for (int septet = 0; septet < 128; ++septet) {
        if (septet == 0x1B)
            continue;
        const QString text(DefaultAlphabet[septet]);
        const QString pdu = encodeOne(text);
        // One septet packs into one octet of the same value.
        EXPECT_EQ(pdu, GsmHead + QStringLiteral("01") + hex2(septet)) << "septet " << septet;
        EXPECT_EQ(decodeText(pdu), text) << "septet " << septet;
    }
}

TEST(GsmAlphabet, EveryExtensionCharacterGoesAsAnEscapePairAndComesBack) {
    for (const auto& e : ExtensionTable) {
        const QString text(QChar(e.character));
        const QString pdu = encodeOne(text);
        // Escape 0x1B and the septet pack into 0x1B | (septet << 7), 14 bits.
        const int packed = 0x1B | (e.septet << 7);
        EXPECT_EQ(pdu, GsmHead + QStringLiteral("02") + hex2(packed & 0xFF) + hex2(packed >> 8))
            << "septet " << e.septet;
        EXPECT_EQ(decodeText(pdu), text) << "septet " << e.septet;
    }
}

TEST(GsmAlphabet, WholeAlphabetInOneTextRoundTrips) {
    QString text = DefaultAlphabet;
    text.remove(QChar(0x1B));
    for (const auto& e : ExtensionTable)
        text.append(QChar(e.character));
    // 127 + 2 * 10 septets: two concatenated parts.
    const QList<SubmitPdu> parts = TText2pdu().texttosms(Number, text, QStringLiteral("C4"), false);
    ASSERT_EQ(parts.size(), 1 + (127 + 20 > 160));
    QString decoded;
    for (const SubmitPdu& part : parts)
        decoded += decodeText(part.pdu);
    EXPECT_EQ(decoded, text);
}

// An escape that the extension table does not know shows the default
// character of the septet after it; a lone escape at the end shows a space.
TEST(GsmAlphabet, UnknownEscapesShowTheDefaultCharacter) {
    // A received message of the septets 1B 41 ("A" escaped), 41, 1B.
    const QString pdu = QStringLiteral("0791246030500200040C91246030214365000042215281030040" "04" "9B607003");
    EXPECT_EQ(TText2pdu().smstotext(pdu).text, QStringLiteral("AA "));
}

TEST(DataCoding, AlphabetComesFromTheAlphabetBits) {
    const struct {
        quint8 dcs;
        SmsAlphabet alphabet;
        int messageClass;
    } cases[] = {
        {0x00, SmsAlphabet::Gsm7, -1},
        {0x04, SmsAlphabet::Data8, -1},
        {0x08, SmsAlphabet::Ucs2, -1},
        {0x09, SmsAlphabet::Ucs2, -1},   // what this program sends: class bits without meaning
        {0x0C, SmsAlphabet::Gsm7, -1},   // reserved alphabet, read as 7-bit
        {0x10, SmsAlphabet::Gsm7, 0},    // class 0, shown at once
        {0x15, SmsAlphabet::Data8, 1},
        {0x1A, SmsAlphabet::Ucs2, 2},
        {0x24, SmsAlphabet::Data8, -1},  // compressed: not characters
        {0x48, SmsAlphabet::Ucs2, -1},   // marked for automatic deletion
        {0xC0, SmsAlphabet::Gsm7, -1},   // message waiting, discard
        {0xD8, SmsAlphabet::Gsm7, -1},   // message waiting, store
        {0xE8, SmsAlphabet::Ucs2, -1},   // message waiting, store, UCS2
        {0xF0, SmsAlphabet::Gsm7, 0},
        {0xF6, SmsAlphabet::Data8, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlphabetOfDataCoding(c.dcs), c.alphabet) << int(c.dcs);
        EXPECT_EQ(MessageClassOfDataCoding(c.dcs), c.messageClass) << int(c.dcs);
    }
}
