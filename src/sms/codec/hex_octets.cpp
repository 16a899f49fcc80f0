// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/hex_octets.h"

namespace {

// Indexed by a nibble value 0 to 15, so only the first 16 characters are ever used.
constexpr char hexDigits[] = "0123456789ABCDEF";

// Returns the digit's value for either case, or -1 for anything that is not a hex digit, which is
// how OctetsFromHex detects a fault.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

}  // namespace

// High nibble first: octet 0x3A gives "3A".
QString HexFromOctets(const QByteArray& octets) {
    QString hex;
    hex.reserve(2 * octets.size());
    for (const char octet : octets) {
        const auto value = static_cast<unsigned char>(octet);
        hex.append(QLatin1Char(hexDigits[value >> 4]));
        hex.append(QLatin1Char(hexDigits[value & 0x0F]));
    }
    return hex;
}

HexOctets OctetsFromHex(QStringView hex) {
    HexOctets result;
    result.octets.reserve(hex.size() / 2);
    // Digits are taken in pairs. On a bad pair the octets read so far are kept and whole is
    // cleared: "0791G" gives 07 91 and whole set to false. A lone last digit is treated the same
    // way.
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = i + 1 < hex.size() ? hexValue(hex[i + 1]) : -1;
        if (high < 0 || low < 0) {
            result.whole = false;
            break;
        }
        result.octets.append(static_cast<char>(high << 4 | low));
    }
    return result;
}

// Low nibble first: octet 0x21 gives "12". A filler nibble appears as "F" and is left for callers
// to strip.
QString SemiOctetDigits(const QByteArray& octets) {
    QString digits;
    digits.reserve(2 * octets.size());
    for (const char octet : octets) {
        const auto value = static_cast<unsigned char>(octet);
        digits.append(QLatin1Char(hexDigits[value & 0x0F]));
        digits.append(QLatin1Char(hexDigits[value >> 4]));
    }
    return digits;
}

// Each pair is swapped, and an odd last digit is paired with an "F": "12345" gives "21435F". That
// filler is why one extra character is reserved.
QString SwappedSemiOctets(QStringView digits) {
    QString swapped;
    swapped.reserve(digits.size() + 1);
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        swapped.append(i + 1 < digits.size() ? digits[i + 1] : QChar(u'F'));
        swapped.append(digits[i]);
    }
    return swapped;
}
