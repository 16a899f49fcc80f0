// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the SMS PDU decoder: a PDU line as the phone might list it,
// truncated, garbled or made up. Beyond never reading past the end, the
// decoded fields must be consistent, and a decoded text must survive being
// encoded and decoded again.
#include "sms/codec/text2pdu.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString pdu = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TText2pdu codec;
    const DecodedSms sms = codec.smstotext(pdu, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    if (sms.status == SmsParse::NotAccepted && sms.fourStrings() != QStringList(4, QString()))
        std::abort();
    if (sms.concatenation && (sms.concatenation->part < 1 || sms.concatenation->part > sms.concatenation->count))
        std::abort();
    codec.MojeCZ(sms.text);
    codec.ucs2totext(pdu);

    QString again;
    for (const SubmitPdu& part : codec.texttosms(QStringLiteral("420123456789"), sms.text, QStringLiteral("C4"), true))
        again += codec.smstotext(part.pdu).text;
    if (again != sms.text)
        std::abort();
    return 0;
}
