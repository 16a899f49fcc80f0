// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/chyba.h"
#include "link/hex_to_int.h"

#include <gtest/gtest.h>

// Up to 32 bits the digits fill a two's-complement value, so 80000000 gives the minimum and
// FFFFFFFF gives -1. Leading zeros past eight digits are accepted, since the value, not the
// length, decides.
TEST(HexToInt, ReadsHexDigitsAsASigned32BitValue) {
    const struct {
        const char* text;
        std::int32_t value;
    } rows[] = {{"0", 0},
                {"1E240", 123456},
                {"7fffffff", 2147483647},
                {"80000000", -2147483647 - 1},
                {"FFFFFFFF", -1},
                {"000000000A", 10}};
    for (const auto& row : rows)
        EXPECT_EQ(HexToInt(QString::fromLatin1(row.text)), row.value) << row.text;
}

TEST(HexToInt, RejectsWhatIsNotHexadecimal) {
    // Chyba is thrown for empty text, non-hex letters, spaces, a sign, a 0x prefix, and a value
    // needing more than 32 bits.
    for (const char* text : {"", "G1", "12 34", "-1", "0x10", "100000000"})
        EXPECT_THROW(HexToInt(QString::fromLatin1(text)), Chyba) << text;
    EXPECT_THROW(HexToInt(QString::fromUtf8("١٢")), Chyba);  // digits of another script
}
