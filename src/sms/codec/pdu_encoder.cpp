// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/text2pdu.h"

#include "common/chyba.h"
#include "obex/codec/utf16be.h"
#include "sms/codec/first_octet.h"
#include "sms/codec/gsm_alphabet.h"
#include "sms/codec/hex_octets.h"
#include "sms/codec/message_limits.h"
#include "sms/codec/septet_packing.h"

namespace {

using namespace SmsLimits;

// The escape septet that comes before every character of the extension table; splitParts keeps it
// in the same part as the septet it escapes.
constexpr char EscapeSeptet = 0x1B;

// Only the low eight bits of value reach the hex text, because it is cast to one char.
QString hexOctet(int value) {
    return HexFromOctets(QByteArray(1, static_cast<char>(value)));
}

// Cuts a sequence into pieces of at most `limit` units; a piece never ends
// on a unit that needs the one after it (an escape, a high surrogate).
template <typename Sequence, typename NeedsNext>
QList<Sequence> splitParts(const Sequence& whole, qsizetype limit, NeedsNext needsNext) {
    QList<Sequence> parts;
    qsizetype start = 0;
    while (start < whole.size()) {
        // Example with a limit of 153 and 306 septets: the first piece would end at 153. If septet
        // 152 is an escape, the piece ends at 152 and the escape pair moves to the next piece, so
        // a third piece holds the last septet.
        qsizetype end = qMin(start + limit, whole.size());
        // The last piece is never shortened, because nothing follows it. The limit must be above
        // one: otherwise a piece ending on such a unit would be empty and start would not advance.
        if (end < whole.size() && needsNext(whole[end - 1]))
            --end;
        parts.append(whole.mid(start, end - start));
        start = end;
    }
    return parts;
}

// The user data of one part and its length field (septets for 7-bit data,
// octets for UCS2), with the header in front when the part has one.
struct UserData {
    QByteArray octets;
    int length = 0;
};

// Example with a 6-octet header: SeptetsCovering(6) = (48 + 6) / 7 = 7 septets, and fillBits = 49
// - 48 = 1. The text is packed from bit 49 and the length field is 7 + n. With an empty header
// both values are 0.
UserData gsmUserData(const QByteArray& septets, const QByteArray& header) {
    // The text starts on the next septet boundary after the header.
    const int headerSeptets = static_cast<int>(SeptetsCovering(header.size()));
    const int fillBits = headerSeptets * 7 - static_cast<int>(header.size()) * 8;
    return {header + PackSeptets(septets, fillBits), headerSeptets + static_cast<int>(septets.size())};
}

// For UCS2 the length field counts octets, header included.
UserData ucs2UserData(const QString& text, const QByteArray& header) {
    const QByteArray octets = header + Utf16BeFromText(text);
    return {octets, static_cast<int>(octets.size())};
}

SubmitPdu submitPdu(const QString& number, const QString& validity, bool deliveryReport,
                    bool hasHeader, const QString& dataCoding, const UserData& userData) {
    // A single part has only Submit and RelativeValidity set. StatusReport and HasHeader are added
    // on request.
    int firstOctet = FirstOctet::Submit | FirstOctet::RelativeValidity;
    if (deliveryReport)
        firstOctet |= FirstOctet::StatusReport;
    if (hasHeader)
        firstOctet |= FirstOctet::HasHeader;
    // The leading "00": the phone uses the service centre it has stored.
    const QString pdu = QStringLiteral("00") + hexOctet(firstOctet) + QStringLiteral("00") +
                        hexOctet(static_cast<int>(number.size())) + QStringLiteral("91") +
                        SwappedSemiOctets(number) + QStringLiteral("00") + dataCoding + validity +
                        hexOctet(userData.length) + HexFromOctets(userData.octets);
    // The length leaves out the leading service-centre octet. Example: 40 hex digits are 20
    // octets, so the length is "19".
    return {pdu, QString::number(pdu.size() / 2 - 1)};
}

quint8 derivedReference(const QString& number, const QString& text) {
    // The reference is the low byte of the CRC-16 of number and text in UTF-8. Equal inputs always
    // give the same reference.
    return static_cast<quint8>(qChecksum((number + text).toUtf8()) & 0xFF);
}

}  // namespace

QList<SubmitPdu> TText2pdu::texttosms(const QString& number, const QString& text,
                                      const QString& validity, bool deliveryReport,
                                      std::optional<quint8> reference) const {
    // The result is empty when a character has no GSM septet; the text then goes as UCS2.
    const std::optional<QByteArray> septets = GsmSeptetsFromText(text);
    QList<QByteArray> gsmParts;
    QList<QString> ucs2Parts;
    // count stays 1, and both part lists stay empty, for a text that fits one message, the empty
    // text included.
    qsizetype count = 1;
    if (septets) {
        // A text of exactly SingleSeptets septets still goes as one message; one septet more
        // splits it.
        if (septets->size() > SingleSeptets) {
            gsmParts = splitParts(*septets, PartSeptets, [](char s) { return s == EscapeSeptet; });
            count = gsmParts.size();
        }
    } else if (text.size() > SingleUcs2) {
        ucs2Parts = splitParts(text, PartUcs2, [](QChar c) { return c.isHighSurrogate(); });
        count = ucs2Parts.size();
    }
    if (count > MaxParts)
        throw Chyba(QStringLiteral("The text is too long for one message: it needs %1 parts, at most %2 are possible.")
                        .arg(count)
                        .arg(MaxParts));

    // The data coding octet follows the alphabet chosen above: "00" for packed septets, "09" for
    // UCS2.
    const QString dataCoding = septets ? QStringLiteral("00") : QStringLiteral("09");
    if (count == 1) {
        const UserData userData = septets ? gsmUserData(*septets, {}) : ucs2UserData(text, {});
        return {submitPdu(number, validity, deliveryReport, false, dataCoding, userData)};
    }

    // Every part carries the same reference, so a receiver can join them.
    const quint8 ref = reference.value_or(derivedReference(number, text));
    QList<SubmitPdu> pdus;
    for (qsizetype i = 0; i < count; ++i) {
        // Part numbers count from 1 up to count.
        const QByteArray header = ConcatenationHeader(ref, static_cast<int>(i + 1), static_cast<int>(count));
        const UserData userData = septets ? gsmUserData(gsmParts[i], header) : ucs2UserData(ucs2Parts[i], header);
        pdus.append(submitPdu(number, validity, deliveryReport, true, dataCoding, userData));
    }
    return pdus;
}
