// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

// Text as UTF-16 big-endian: every UTF-16 unit as two octets, high first, so
// every character travels by its own code point (and a character beyond the
// basic plane as its surrogate pair, as phones send it). Names on the OBEX
// line and the UCS2 user data of an SMS are both written this way.
QByteArray Utf16BeFromText(const QString& text);

// The text of UTF-16BE octets; an odd last octet is not a character and is
// dropped.
QString TextFromUtf16Be(const QByteArray& octets);
