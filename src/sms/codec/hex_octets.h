// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

// Hexadecimal PDU text and the octets it stands for.

// Upper-case hex, two digits per octet, most significant digit first.
QString HexFromOctets(const QByteArray& octets);

struct HexOctets {
    QByteArray octets;  // the octets of the hex digits before the first fault
    bool whole = true;  // false when a non-hex character or a lone last digit stopped the conversion
};

// Converts hex digits (either case) to octets, stopping at the first
// character that is not a hex digit.
HexOctets OctetsFromHex(QStringView hex);

// The semi-octets of the octets as hex digits, low nibble of each octet first
// (how numbers and time stamps are stored).
QString SemiOctetDigits(const QByteArray& octets);

// Digits written pairwise reversed, with an "F" filler when their count is odd.
QString SwappedSemiOctets(QStringView digits);
