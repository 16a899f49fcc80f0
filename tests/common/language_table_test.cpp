#include "common/language_table.h"

#include <gtest/gtest.h>

TEST(LanguageTable, NumbersLinesFromOneAndIgnoresOutOfRange) {
    LanguageTable::setLines({QStringLiteral("first"), QStringLiteral("second ")});
    EXPECT_EQ(LanguageText(1), QStringLiteral("first"));
    EXPECT_EQ(LanguageText(2), QStringLiteral("second "));
    EXPECT_TRUE(LanguageText(3).isEmpty());
    EXPECT_TRUE(LanguageText(0).isEmpty());
    EXPECT_TRUE(LanguageText(156).isEmpty());
}
