// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/hex_to_int.h"

#include "common/chyba.h"

namespace {

int hexDigit(QChar c) {
    const char ch = c.toLatin1();  // 0 for anything beyond Latin-1
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

}  // namespace

std::int32_t HexToInt(const QString& text) {
    const Chyba invalid(QStringLiteral("'$%1' is not a valid integer value").arg(text));
    if (text.isEmpty())
        throw invalid;
    // Held in 64 bits so that the largest value the check lets through (0xFFFFFFFF), times 16 plus
    // 15, still fits before the next check.
    std::uint64_t value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            throw invalid;
        value = value * 16 + std::uint64_t(digit);
        // Only the value is bounded, not the digit count, so leading zeros pass: "0000000001" is
        // 1.
        if (value > 0xFFFFFFFFu)
            throw invalid;
    }
    // "FFFFFFFF" becomes -1, and "80000000" becomes -2147483648.
    return std::int32_t(std::uint32_t(value));
}
