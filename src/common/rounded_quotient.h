// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// value / divisor rounded to the nearest whole number, ties to the even one
// (as the window's layout rules halve and quarter its width).
constexpr int RoundedQuotient(int value, int divisor) {
    int quotient = value / divisor;
    const int twice = 2 * (value % divisor);
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        ++quotient;
    return quotient;
}
