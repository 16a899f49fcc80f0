// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/size_number.h"

#include <gtest/gtest.h>

// Only the last two groups of three digits get a space, so everything above the millions stays
// together: 1234567890 gives "1234 567 890".
TEST(SizeNumber, InsertsAtMostTwoSpaces) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {1234, "1 234"},
        {123456, "123 456"},
        {1234567, "1 234 567"},
        {12345678, "12 345 678"},
        {1234567890, "1234 567 890"},
        {4294967295LL, "4294 967 295"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSizeNumber(c.value).toStdString(), c.text) << c.value;
}
