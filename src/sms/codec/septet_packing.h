// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

// GSM 7-bit packing: septet i occupies bits 7i..7i+6 of a little-endian bit
// stream, octet k holds bits 8k..8k+7.

// Packs septets behind fillBits zero bits (the fill that starts the text on a
// septet boundary after a user data header). The result has
// ceil((fillBits + 7n) / 8) octets, the unused top bits of the last one zero.
QByteArray PackSeptets(const QByteArray& septets, int fillBits = 0);

// Unpacks at most count septets starting at bit firstBit; stops early at the
// end of the octets, so it never reads past them.
QByteArray UnpackSeptets(const QByteArray& octets, qsizetype firstBit, qsizetype count);

// The number of septets that cover the octets: 7-bit text after a user data
// header starts on the septet boundary behind it.
qsizetype SeptetsCovering(qsizetype octets);

// The number of whole septets that fit in the octets behind firstBit.
qsizetype SeptetsAvailable(qsizetype octetCount, qsizetype firstBit);
