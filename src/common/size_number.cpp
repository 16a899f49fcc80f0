// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/size_number.h"

QString FormatSizeNumber(std::int64_t value) {
    QString text = QString::number(value);
    if (text.size() > 3)
        text.insert(text.size() - 3, QLatin1Char(' '));
    // The spaced text is now "digits space three digits"; a second space goes
    // before the last six digits, which sit before the first space inserted.
    if (text.size() > 7)
        text.insert(text.size() - 7, QLatin1Char(' '));
    return text;
}
