// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <optional>

// The user data header: a length octet, then information elements of
// identifier, length and data. Only concatenation is read or written here.

struct SmsConcatenation {
    int reference = 0;  // the same in every part of one message (8- or 16-bit)
    int part = 0;       // 1-based
    int count = 0;

    bool operator==(const SmsConcatenation&) const = default;
};

// The concatenation element of the header's elements (the octets after the
// header length octet). An element that runs past the end, or one whose part
// number is 0 or above its count, is ignored, as receivers are told to do.
std::optional<SmsConcatenation> ConcatenationOfHeader(const QByteArray& elements);

// A whole header, length octet included, marking one part of a message with
// an 8-bit reference.
QByteArray ConcatenationHeader(quint8 reference, int part, int count);
