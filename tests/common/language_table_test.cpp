// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/language_table.h"

#include <gtest/gtest.h>

TEST(LanguageTable, NumbersLinesFromOneAndIgnoresOutOfRange) {
    LanguageTable::setLines({QStringLiteral("first"), QStringLiteral("second ")});
    EXPECT_EQ(LanguageText(LangLine::Settings), QStringLiteral("first"));
    EXPECT_EQ(LanguageText(LangLine::Connect), QStringLiteral("second "));
    EXPECT_TRUE(LanguageText(LangLine::ObexMenu).isEmpty());
    EXPECT_TRUE(LanguageText(static_cast<LangLine>(0)).isEmpty());
    EXPECT_TRUE(LanguageText(static_cast<LangLine>(156)).isEmpty());
}
