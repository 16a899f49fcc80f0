// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/text2pdu.h"

#include "obex/codec/utf16be.h"
#include "sms/codec/first_octet.h"
#include "sms/codec/gsm_alphabet.h"
#include "sms/codec/hex_octets.h"
#include "sms/codec/septet_packing.h"

namespace {

constexpr int TypeOfNumberMask = 0x70;
constexpr int Alphanumeric = 0x50;
constexpr qsizetype TimeStampOctets = 7;

// Reads octets front to back and refuses to go past the end.
class OctetReader {
public:
    explicit OctetReader(const QByteArray& octets) : data(octets) {}

    std::optional<quint8> octet() {
        if (at >= data.size())
            return std::nullopt;
        return static_cast<quint8>(data[at++]);
    }
    std::optional<QByteArray> take(qsizetype count) {
        if (data.size() - at < count)
            return std::nullopt;
        const QByteArray piece = data.mid(at, count);
        at += count;
        return piece;
    }
    QByteArray rest() {
        const QByteArray piece = data.mid(at);
        at = data.size();
        return piece;
    }

private:
    const QByteArray& data;
    qsizetype at = 0;
};

// The service centre: a length octet, then the type and the digits.
bool readServiceCentre(OctetReader& in, QString* number) {
    const std::optional<quint8> length = in.octet();
    const std::optional<QByteArray> field = length ? in.take(*length) : std::nullopt;
    if (!field)
        return false;
    const QString digits = SemiOctetDigits(field->mid(1));
    *number = digits.endsWith(u'F') ? digits.chopped(1) : digits;
    return true;
}

// Address: length in digits, type, the digits in semi-octets. An
// alphanumeric address holds packed 7-bit characters instead.
bool readAddress(OctetReader& in, QString* number) {
    const std::optional<quint8> length = in.octet();
    const std::optional<quint8> type = length ? in.octet() : std::nullopt;
    const std::optional<QByteArray> digits = type ? in.take((*length + 1) / 2) : std::nullopt;
    if (!digits)
        return false;
    if ((*type & TypeOfNumberMask) == Alphanumeric)
        *number = GsmTextFromSeptets(UnpackSeptets(*digits, 0, *length * 4 / 7));
    else
        *number = SemiOctetDigits(*digits).left(*length);
    return true;
}

// "dd.mm.20yy hh:mm:ss.zz" from the time stamp's swapped semi-octets.
QString timeStampText(const QByteArray& stamp) {
    const QString t = SemiOctetDigits(stamp);
    return t.mid(4, 2) + u'.' + t.mid(2, 2) + QStringLiteral(".20") + t.mid(0, 2) + u' ' +
           t.mid(6, 2) + u':' + t.mid(8, 2) + u':' + t.mid(10, 2) + u'.' + t.mid(12, 2);
}

// A stored outgoing message carries no time stamp: it shows the time of
// reading, with the same three trailing characters as a time stamp.
QString readingTimeText(const QDateTime& now) {
    return now.toString(QStringLiteral("dd.MM.yyyy H:mm:ss")) + QStringLiteral(":00");
}

qsizetype validityOctets(quint8 firstOctet) {
    switch ((firstOctet >> FirstOctet::ValidityFormatShift) & 0x03) {
    case 0:
        return 0;  // absent
    case 2:
        return 1;  // relative
    default:
        return 7;  // enhanced or absolute
    }
}

// Reads the user data by its length field: septets for 7-bit text, octets
// otherwise. A header is skipped by its own length (for 7-bit text up to the
// next septet boundary) and its concatenation element kept. Returns false
// when the data end before the length field says.
bool readUserData(const QByteArray& data, int length, bool hasHeader, DecodedSms* sms) {
    qsizetype headerOctets = 0;
    if (hasHeader) {
        if (data.isEmpty())
            return length == 0;
        headerOctets = 1 + static_cast<unsigned char>(data[0]);
        const QByteArray header = data.mid(1, headerOctets - 1);
        sms->concatenation = ConcatenationOfHeader(header);
        if (header.size() < headerOctets - 1)
            return false;
    }
    if (sms->alphabet == SmsAlphabet::Gsm7) {
        const qsizetype headerSeptets = SeptetsCovering(headerOctets);
        const qsizetype count = qMax<qsizetype>(0, length - headerSeptets);
        const QByteArray septets = UnpackSeptets(data, headerSeptets * 7, count);
        sms->text = GsmTextFromSeptets(septets);
        return septets.size() == count;
    }
    const qsizetype available = qMin<qsizetype>(length, data.size());
    const QByteArray body = available > headerOctets ? data.mid(headerOctets, available - headerOctets) : QByteArray();
    if (sms->alphabet == SmsAlphabet::Ucs2)
        sms->text = TextFromUtf16Be(body);
    else
        sms->text = QString::fromLatin1(body);  // 8-bit data, one character per octet
    return data.size() >= length;
}

// Decodes the fields after the service centre; false when the octets end early.
bool readMessage(OctetReader& in, const QDateTime& now, DecodedSms* sms) {
    const std::optional<quint8> firstOctet = in.octet();
    if (!firstOctet)
        return false;
    sms->outgoing = (*firstOctet & FirstOctet::Submit) != 0;
    if (sms->outgoing && !in.octet())  // message reference
        return false;
    if (!readAddress(in, &sms->number))
        return false;
    const std::optional<quint8> protocol = in.octet();
    const std::optional<quint8> dataCoding = protocol ? in.octet() : std::nullopt;
    if (!dataCoding)
        return false;
    sms->dataCoding = *dataCoding;
    sms->alphabet = AlphabetOfDataCoding(*dataCoding);
    sms->messageClass = MessageClassOfDataCoding(*dataCoding);
    if (sms->outgoing) {
        if (!in.take(validityOctets(*firstOctet)))
            return false;
        sms->dateTime = readingTimeText(now);
    } else {
        const std::optional<QByteArray> stamp = in.take(TimeStampOctets);
        if (!stamp)
            return false;
        sms->dateTime = timeStampText(*stamp);
    }
    const std::optional<quint8> length = in.octet();
    if (!length)
        return false;
    return readUserData(in.rest(), *length, (*firstOctet & FirstOctet::HasHeader) != 0, sms);
}

}  // namespace

DecodedSms TText2pdu::smstotext(const QString& pdu, const QDateTime& now) const {
    DecodedSms sms;
    const QString line = pdu.trimmed();
    // The phone lists its usual 7-octet international service centre; the
    // empty field "00" is how this program's own PDUs leave the choice to
    // the phone. Other forms are not read.
    if (!line.startsWith(u"0791") && !line.startsWith(u"00")) {
        sms.status = SmsParse::NotAccepted;
        return sms;
    }
    const HexOctets hex = OctetsFromHex(line);
    OctetReader in(hex.octets);
    const bool complete = readServiceCentre(in, &sms.serviceCentre) && readMessage(in, now, &sms);
    if (!hex.whole)
        sms.status = SmsParse::Garbled;
    else if (!complete)
        sms.status = SmsParse::Truncated;
    return sms;
}
