// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <cstdint>

// Decimal digits of `value` with one space before the last three digits when
// there are more than three, and one more before the last six digits when the
// spaced text is longer than seven characters (at most two spaces):
// 1234 -> "1 234", 1234567 -> "1 234 567", 1234567890 -> "1234 567 890".
QString FormatSizeNumber(std::int64_t value);
