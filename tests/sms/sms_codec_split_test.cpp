// SPDX-License-Identifier: GPL-3.0-or-later
// Texts longer than one message become concatenated parts.
#include "common/chyba.h"
#include "sms/codec/text2pdu.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

const QString Number = QStringLiteral("420123456789");

QList<SubmitPdu> encode(const QString& text, bool report = false, std::optional<quint8> reference = std::nullopt) {
    return TText2pdu().texttosms(Number, text, QStringLiteral("C4"), report, reference);
}

// Decodes every part and checks what each must carry: its place in the
// message, a length that matches the PDU, user data within one message.
QStringList decodeParts(const QList<SubmitPdu>& parts) {
    QStringList texts;
    std::optional<int> reference;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i + 1));
        const DecodedSms sms = TText2pdu().smstotext(parts[i].pdu);
        EXPECT_TRUE(sms.ok());
        EXPECT_EQ(parts[i].length.toInt(), parts[i].pdu.size() / 2 - 1);
        // Header up to the user data length: 14 octets for a 12-digit number.
        EXPECT_LE(parts[i].pdu.size() / 2 - 15, 140);
        if (parts.size() > 1) {
            EXPECT_TRUE(sms.concatenation);
            if (!sms.concatenation)
                continue;
            EXPECT_EQ(sms.concatenation->part, i + 1);
            EXPECT_EQ(sms.concatenation->count, parts.size());
            EXPECT_EQ(sms.concatenation->reference, reference.value_or(sms.concatenation->reference));
            reference = sms.concatenation->reference;
        } else {
            EXPECT_FALSE(sms.concatenation);
        }
        texts.append(sms.text);
    }
    return texts;
}

QList<qsizetype> sizes(const QStringList& texts) {
    QList<qsizetype> result;
    for (const QString& t : texts)
        result.append(t.size());
    return result;
}

}  // namespace

TEST(SmsSplit, PartsHoldUpTo153SeptetsOr67Ucs2Characters) {
    const struct {
        QString text;
        QList<qsizetype> partSizes;
    } cases[] = {
        {QString(160, u'a'), {160}},
        {QString(161, u'a'), {153, 8}},
        {QString(306, u'a'), {153, 153}},
        {QString(307, u'a'), {153, 153, 1}},
        {QString(70, u'ř'), {70}},
        {QString(71, u'ř'), {67, 4}},
        {QString(134, u'ř'), {67, 67}},
        // Extension characters count two septets: 80 of them fill one message.
        {QString(80, u'€'), {80}},
        {QString(81, u'€'), {76, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(1).toStdString() + " x " + std::to_string(c.text.size()));
        const QStringList texts = decodeParts(encode(c.text));
        EXPECT_EQ(sizes(texts), c.partSizes);
        EXPECT_EQ(texts.join(QString()), c.text);
    }
}

TEST(SmsSplit, NeverSplitsAnEscapePairOrASurrogatePair) {
    const QString gsm = QString(152, u'a') + QStringLiteral("€bbbbbbbbbb");
    EXPECT_EQ(decodeParts(encode(gsm)), (QStringList{QString(152, u'a'), QStringLiteral("€bbbbbbbbbb")}));

    const QString ucs2 = QString(66, u'ř') + QStringLiteral("\U0001F600x") + QString(10, u'ř');
    EXPECT_EQ(decodeParts(encode(ucs2)),
              (QStringList{QString(66, u'ř'), QStringLiteral("\U0001F600x") + QString(10, u'ř')}));
}

TEST(SmsSplit, PartsCarryTheHeaderTheReferenceAndTheReportFlag) {
    const QList<SubmitPdu> parts = encode(QString(152, u'a') + QStringLiteral("€bbbbbbbbbb"), true, 7);
    ASSERT_EQ(parts.size(), 2);
    // First octet 71: submit, relative validity, report, user data header;
    // header 05 00 03 07 02 02, one fill bit, then the text. Packed by hand.
    EXPECT_EQ(parts[1].pdu.toStdString(), "0071000C912410325476980000C4130500030702023665B1582C168BC562B118");
    EXPECT_EQ(parts[1].length.toStdString(), "31");
    EXPECT_TRUE(parts[0].pdu.startsWith(QStringLiteral("0071000C912410325476980000C49F050003070201")));
}

TEST(SmsSplit, RefusesATextOfMoreThan255Parts) {
    EXPECT_EQ(encode(QString(255 * 153, u'a')).size(), 255);
    EXPECT_THROW(encode(QString(255 * 153 + 1, u'a')), Chyba);
}
