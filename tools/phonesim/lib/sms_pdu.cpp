// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms_pdu.h"

#include <QHash>

namespace phonesim::sms {

namespace {

// Two digits go in each octet, the first in the low nibble; an odd count pads the last high nibble
// with F, so "12345" becomes 0x21 0x43 0xF5.
QByteArray swappedDigits(const QString& digits) {
    QByteArray out;
    for (int i = 0; i < digits.size(); i += 2) {
        const int low = digits[i].digitValue();
        const int high = i + 1 < digits.size() ? digits[i + 1].digitValue() : 0xF;
        out.append(char((high << 4) | low));
    }
    return out;
}

bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    return true;
}

// Address field: digit count (or used semi-octets for a name), type, value.
QByteArray addressField(const QString& address) {
    QByteArray out;
    if (address.startsWith(u'+') && allDigits(address.mid(1))) {
        const QString digits = address.mid(1);
        // For numbers the length counts digits, not octets: "+12345" gives 5, followed by 3 value
        // octets.
        out.append(char(digits.size()));
        out.append(char(0x91));  // international, ISDN numbering plan
        out.append(swappedDigits(digits));
    } else if (allDigits(address)) {
        out.append(char(address.size()));
        out.append(char(0x81));  // unknown type, ISDN numbering plan
        out.append(swappedDigits(address));
    } else {
        const QByteArray septets = toGsm7(address).value_or(QByteArray("?"));
        const QByteArray packed = packSeptets(septets);
        // Semi-octets actually used: "INFO SMS" is 8 septets or 56 bits, so (56 + 3) / 4 = 14, and
        // 7 packed octets follow.
        out.append(char((septets.size() * 7 + 3) / 4));
        out.append(char(0xD0));  // alphanumeric
        out.append(packed);
    }
    return out;
}

QByteArray bcd(int value) {
    // Units go in the high nibble and tens in the low one, so 15 becomes 0x51; hundreds are
    // dropped.
    return QByteArray(1, char(((value % 10) << 4) | (value / 10 % 10)));
}

// Data coding scheme, user data length and user data of a text.
QByteArray userData(const Text& text) {
    QByteArray header;
    if (text.concatenation) {
        const Concatenation& c = *text.concatenation;
        // Header length 5, then the concatenation element with an 8-bit reference and 3 data
        // octets: reference, total, part.
        header = QByteArray::fromHex("050003");
        header.append(char(c.reference));
        header.append(char(c.total));
        header.append(char(c.part));
    }
    QByteArray out;
    // For UCS2 the length counts octets, header included, and each character gives two big-endian
    // octets.
    if (text.ucs2) {
        QByteArray octets = header;
        for (const QChar c : text.body) {
            octets.append(char(c.unicode() >> 8));
            octets.append(char(c.unicode() & 0xFF));
        }
        out.append(char(0x08));
        out.append(char(octets.size()));
        out.append(octets);
        return out;
    }
    const QByteArray septets = toGsm7(text.body).value_or(QByteArray());
    const int headerBits = int(header.size()) * 8;
    // The 7-bit text starts on a septet boundary after the header: a six-octet header is 48 bits,
    // needs 1 fill bit and counts as 7 septets in the length.
    const int fill = (7 - headerBits % 7) % 7;
    const int headerSeptets = (headerBits + fill) / 7;
    // The coding scheme comes first, so callers can split it off with data[0] and place the rest
    // after the time stamp or validity.
    out.append(char(0x00));
    out.append(char(headerSeptets + septets.size()));
    out.append(header);
    out.append(packSeptets(septets, fill));
    return out;
}

}  // namespace

std::optional<QByteArray> toGsm7(const QString& text) {
    static const QHash<char16_t, char> special{
        {u'@', 0x00}, {u'£', 0x01}, {u'$', 0x02}, {u'è', 0x04}, {u'é', 0x05}, {u'ù', 0x06},
        {u'ì', 0x07}, {u'ò', 0x08}, {u'\n', 0x0A}, {u'_', 0x11}, {u'Ä', 0x5B}, {u'Ö', 0x5C},
        {u'Ü', 0x5E}, {u'ä', 0x7B}, {u'ö', 0x7C}, {u'ñ', 0x7D}, {u'ü', 0x7E}, {u'à', 0x7F}};
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Characters in the table take its code; plain ASCII letters, digits and the listed
        // punctuation keep their own code; any other character ends the conversion with no result.
        if (special.contains(u))
            out.append(special.value(u));
        else if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                 QStringView(u" !\"#%&'()*+,-./:;<=>?").contains(QChar(u)))
            out.append(char(u));
        else
            return std::nullopt;
    }
    return out;
}

QByteArray packSeptets(const QByteArray& septets, int fillBits) {
    const qsizetype bits = fillBits + septets.size() * 7;
    QByteArray out((bits + 7) / 8, '\0');
    qsizetype at = fillBits;
    for (const char septet : septets) {
        const unsigned value = unsigned(quint8(septet)) & 0x7F;
        for (int b = 0; b < 7; ++b, ++at)
            if (value & (1u << b))
                out[at / 8] = char(quint8(out[at / 8]) | (1u << (at % 8)));
    }
    return out;
}

QByteArray serviceCentreField(const QString& number) {
    if (number.isEmpty())
        return QByteArray(1, '\0');
    QString digits = number;
    quint8 type = 0x81;
    if (digits.startsWith(u'+')) {
        digits.remove(0, 1);
        type = 0x91;
    }
    const QByteArray value = swappedDigits(digits);
    QByteArray out;
    // Unlike the address field, this length counts octets, the type included: "+12345" gives 3
    // digit octets and a length of 4.
    out.append(char(value.size() + 1));
    out.append(char(type));
    out.append(value);
    return out;
}

QByteArray deliverPdu(const QString& serviceCentre, const QString& sender, const QDateTime& sent,
                      int zoneQuarters, const Text& text) {
    QByteArray tpdu;
    // 0x40 marks a user-data header, so it is set only when a concatenation header is written.
    tpdu.append(char(text.concatenation ? 0x44 : 0x04));  // SMS-DELIVER, no more messages waiting
    tpdu.append(addressField(sender));
    tpdu.append(char(0x00));  // protocol identifier
    const QByteArray data = userData(text);
    tpdu.append(data[0]);  // data coding scheme
    const QDate date = sent.date();
    const QTime time = sent.time();
    tpdu += bcd(date.year() % 100) + bcd(date.month()) + bcd(date.day()) + bcd(time.hour()) +
            bcd(time.minute()) + bcd(time.second());
    QByteArray zone = bcd(qAbs(zoneQuarters));
    if (zoneQuarters < 0)
        zone[0] = char(quint8(zone[0]) | 0x08);
    tpdu += zone;
    tpdu += data.mid(1);
    return (serviceCentreField(serviceCentre) + tpdu).toHex().toUpper();
}

QByteArray submitPdu(const QString& serviceCentre, const QString& recipient, const Text& text) {
    QByteArray tpdu;
    // 0x10 selects the one-octet relative validity that isWellFormedSubmit reads as format 2; 0x40
    // again marks the header.
    tpdu.append(char(text.concatenation ? 0x51 : 0x11));  // SMS-SUBMIT, relative validity
    tpdu.append(char(0x00));                              // message reference
    tpdu.append(addressField(recipient));
    tpdu.append(char(0x00));
    const QByteArray data = userData(text);
    tpdu.append(data[0]);
    tpdu.append(char(0xA7));  // valid for one day
    tpdu += data.mid(1);
    return (serviceCentreField(serviceCentre) + tpdu).toHex().toUpper();
}

int tpduLength(const QByteArray& hexPdu) {
    if (hexPdu.isEmpty() || hexPdu.size() % 2 != 0)
        return -1;
    // QByteArray::fromHex skips invalid characters, so they are refused here rather than silently
    // shortening the count.
    for (const char c : hexPdu)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return -1;
    const QByteArray octets = QByteArray::fromHex(hexPdu);
    // The first octet is the service-centre field's length, so "00" followed by 10 octets gives 11
    // - 1 - 0 = 10.
    const int rest = int(octets.size()) - 1 - quint8(octets[0]);
    return rest >= 1 ? rest : -1;
}

bool isWellFormedSubmit(const QByteArray& tpdu) {
    const qsizetype size = tpdu.size();
    if (size < 7)
        return false;
    const quint8 first = quint8(tpdu[0]);
    if ((first & 0x03) != 0x01)
        return false;
    const int digits = quint8(tpdu[2]);
    if (digits > 20)
        return false;
    // Octet 2 counts address digits, or semi-octets for a name; after octets 0 to 3 come (digits +
    // 1) / 2 value octets, which lands on the protocol identifier.
    qsizetype at = 4 + (digits + 1) / 2;  // past reference, length, type and digits
    at += 1;                               // protocol identifier
    if (at >= size)
        return false;
    const quint8 coding = quint8(tpdu[at++]);
    const int validityFormat = (first >> 3) & 0x03;
    // Format 0 has no validity, format 2 one relative octet, and formats 1 and 3 seven octets.
    at += validityFormat == 0 ? 0 : validityFormat == 2 ? 1 : 7;
    if (at >= size)
        return false;
    const int length = quint8(tpdu[at++]);
    int alphabet = 0;  // 0: 7-bit, 1: 8-bit, 2: UCS2
    // In the general group, bits 2 and 3 give the alphabet, and 3 is reserved; group F uses bit 2
    // to pick 8-bit; group E is UCS2; other groups stay 7-bit.
    if ((coding & 0x80) == 0)
        alphabet = (coding >> 2) & 0x03;
    else if ((coding & 0xF0) == 0xF0)
        alphabet = (coding & 0x04) ? 1 : 0;
    else if ((coding & 0xF0) == 0xE0)
        alphabet = 2;
    if (alphabet == 3)
        return false;
    if (alphabet == 0 ? length > 160 : length > 140)
        return false;
    // A 7-bit length counts septets, so 160 septets pack into 140 octets, and these must be
    // exactly the octets that remain.
    const qsizetype octets = alphabet == 0 ? (length * 7 + 7) / 8 : length;
    return size - at == octets;
}

}  // namespace phonesim::sms
