// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// The checks and encodings behind the fields of the compose window.

enum class ValidityUnit { Days, Hours };

// The longest validity the window offers in each unit.
constexpr int MaxValidityDays = 30;
constexpr int MaxValidityHours = 24;

// The relative validity-period octet as two upper-case hex digits. Days 1 to
// 30 are 166 + d (167 to 196 mean 1 to 30 days). Hours: values up to 143 are
// (VP + 1) x 5 minutes, so h hours up to 12 are 12h - 1; values 144 to 167
// are 12 hours + (VP - 143) x 30 minutes, so 13 to 24 hours are
// 143 + 2(h - 12). Amounts outside the unit's range are clamped into it.
QString ValidityOctet(int amount, ValidityUnit unit);

// The recipient's number as the message carries it: 12 digits, typed with or
// without one leading "+". Nothing for anything else.
std::optional<QString> RecipientDigits(const QString& typed);

// The service centre as it is stored and sent: 12 digits get a "+" in front;
// the result must be 13 characters, a "+" or a digit and then digits only
// (a quote or a line end would end the command it goes into). Nothing when
// the entry is not such a number.
std::optional<QString> ServiceCentreNumber(const QString& typed);
