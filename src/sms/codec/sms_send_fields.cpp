// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/sms_send_fields.h"

#include <algorithm>

namespace {

// The days octet is DaysBase plus the day count.
constexpr int DaysBase = 166;
constexpr int HoursInFiveMinuteSteps = 12;
constexpr int HalfHourBase = 143;
constexpr qsizetype NumberDigits = 12;
constexpr qsizetype ServiceCentreLength = 13;

bool allDigits(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString ValidityOctet(int amount, ValidityUnit unit) {
    int octet = 0;
    if (unit == ValidityUnit::Days) {
        // Example: 7 days gives 166 + 7 = 173, written "AD".
        octet = DaysBase + std::clamp(amount, 1, MaxValidityDays);
    } else {
        const int hours = std::clamp(amount, 1, MaxValidityHours);
        // Example: 6 hours gives 71 ("47"), and 18 hours gives 143 + 12 = 155 ("9B"). At 12 hours
        // both formulas give 143.
        octet = hours <= HoursInFiveMinuteSteps ? 12 * hours - 1
                                                : HalfHourBase + 2 * (hours - HoursInFiveMinuteSteps);
    }
    // The largest value, 196, still fits two hex digits, and the zero padding keeps small values
    // two digits wide.
    return QStringLiteral("%1").arg(octet, 2, 16, QLatin1Char('0')).toUpper();
}

std::optional<QString> RecipientDigits(const QString& typed) {
    const QString number = typed.trimmed();
    // Only one "+" is removed; a second one fails the digit check.
    const QString digits = number.startsWith(u'+') ? number.mid(1) : number;
    if (digits.size() != NumberDigits || !allDigits(digits))
        return std::nullopt;
    return digits;
}

std::optional<QString> ServiceCentreNumber(const QString& typed) {
    QString number = typed.trimmed();
    // Any 12 characters get the "+"; whether they are digits is checked below.
    if (number.size() == NumberDigits)
        number.prepend(u'+');
    if (number.size() != ServiceCentreLength)
        return std::nullopt;
    // The first character may be "+" or a digit; everything after it must be digits.
    const QStringView rest = number.startsWith(u'+') ? QStringView(number).mid(1) : QStringView(number);
    if (!allDigits(rest))
        return std::nullopt;
    return number;
}
