// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/septet_packing.h"

QByteArray PackSeptets(const QByteArray& septets, int fillBits) {
    // Example with fillBits 1 and two septets: 15 bits, which round up to 2 zeroed octets.
    const qsizetype bits = fillBits + 7 * septets.size();
    QByteArray octets((bits + 7) / 8, '\0');
    qsizetype bit = fillBits;
    for (const char septet : septets) {
        const unsigned value = static_cast<unsigned char>(septet) & 0x7Fu;
        const qsizetype k = bit / 8;
        const int shift = static_cast<int>(bit % 8);
        // The septet is ORed in, because octet k may already hold the top bits of the previous
        // septet. The & 0xFF drops the bits that belong to the next octet.
        octets[k] = static_cast<char>(static_cast<unsigned char>(octets[k]) | ((value << shift) & 0xFFu));
        // At a shift above 1 the septet runs past bit 8k+7. Example: at shift 3 it fills bits 3 to
        // 9, and value >> 5 puts its top two bits in octet k + 1, which no septet has touched yet.
        if (shift > 1)
            octets[k + 1] = static_cast<char>(value >> (8 - shift));
        bit += 7;
    }
    return octets;
}

qsizetype SeptetsCovering(qsizetype octets) {
    // The count rounds up. Example: 6 octets are 48 bits, which need 7 septets.
    return (octets * 8 + 6) / 7;
}

qsizetype SeptetsAvailable(qsizetype octetCount, qsizetype firstBit) {
    const qsizetype bits = 8 * octetCount - firstBit;
    // When firstBit lies past the octets, the count is 0 instead of negative.
    return bits > 0 ? bits / 7 : 0;
}

QByteArray UnpackSeptets(const QByteArray& octets, qsizetype firstBit, qsizetype count) {
    const qsizetype n = qMin(count, SeptetsAvailable(octets.size(), firstBit));
    QByteArray septets;
    septets.reserve(n > 0 ? n : 0);
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype bit = firstBit + 7 * i;
        const qsizetype k = bit / 8;
        const int shift = static_cast<int>(bit % 8);
        unsigned value = static_cast<unsigned char>(octets[k]) >> shift;
        // Because n is bounded by SeptetsAvailable, octet k + 1 exists whenever the septet crosses
        // into it.
        if (shift > 1)
            value |= static_cast<unsigned>(static_cast<unsigned char>(octets[k + 1])) << (8 - shift);
        septets.append(static_cast<char>(value & 0x7Fu));
    }
    return septets;
}
