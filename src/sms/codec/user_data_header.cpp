// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/user_data_header.h"

namespace {

constexpr quint8 Concatenation8 = 0x00;   // reference, count, part
constexpr quint8 Concatenation16 = 0x08;  // reference high, low, count, part

// Reads through unsigned char, so an octet of 0x80 or above comes back as 128 to 255 and not as a
// negative number.
int octet(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]);
}

}  // namespace

std::optional<SmsConcatenation> ConcatenationOfHeader(const QByteArray& elements) {
    std::optional<SmsConcatenation> found;
    qsizetype at = 0;
    while (elements.size() - at >= 2) {
        const int id = octet(elements, at);
        const int length = octet(elements, at + 1);
        const qsizetype data = at + 2;
        if (elements.size() - data < length)
            break;
        SmsConcatenation c;
        // A default c has count 0, so an element of another identifier, or one of these with the
        // wrong length, fails the check below and is skipped. For 00 03 2A 03 01 the result is
        // reference 42, part 1, count 3.
        if (id == Concatenation8 && length == 3)
            c = {octet(elements, data), octet(elements, data + 2), octet(elements, data + 1)};
        else if (id == Concatenation16 && length == 4)
            c = {octet(elements, data) << 8 | octet(elements, data + 1), octet(elements, data + 3),
                 octet(elements, data + 2)};
        // A later valid concatenation element replaces an earlier one.
        if (c.count > 0 && c.part >= 1 && c.part <= c.count)
            found = c;
        at = data + length;
    }
    return found;
}

QByteArray ConcatenationHeader(quint8 reference, int part, int count) {
    QByteArray header;
    // The header length octet counts the identifier, the length and the three data octets.
    // Reference 7, part 2 of 3 gives 05 00 03 07 03 02.
    header.append(char(5));
    header.append(char(Concatenation8));
    header.append(char(3));
    header.append(static_cast<char>(reference));
    header.append(static_cast<char>(count));
    header.append(static_cast<char>(part));
    return header;
}
