// SPDX-License-Identifier: GPL-3.0-or-later
// The compose window's fields: validity octet, recipient and service centre.
#include "sms/codec/sms_send_fields.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

// Amounts past the top of a unit are held there: 31 days gives C4 like 30, 25 hours gives A7 like
// 24 hours and 1 day, and 0 hours is raised to the 1-hour octet 0B.
TEST(SmsSendFields, ValidityOctetInDaysAndHours) {
    const struct {
        int amount;
        ValidityUnit unit;
        const char* octet;
    } cases[] = {
        {1, ValidityUnit::Days, "A7"},    {30, ValidityUnit::Days, "C4"},   {31, ValidityUnit::Days, "C4"},
        {1, ValidityUnit::Hours, "0B"},   {12, ValidityUnit::Hours, "8F"},  {13, ValidityUnit::Hours, "91"},
        {24, ValidityUnit::Hours, "A7"},  {25, ValidityUnit::Hours, "A7"},  {0, ValidityUnit::Hours, "0B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + (c.unit == ValidityUnit::Days ? " days" : " hours"));
        EXPECT_EQ(ValidityOctet(c.amount, c.unit), QString(c.octet));
    }
}

// Exactly twelve digits with at most one leading plus, surrounding spaces trimmed; a 00 prefix,
// eleven digits, a letter or a quote is refused, and a given plus is not kept.
TEST(SmsSendFields, RecipientIsTwelveDigitsWithAnOptionalPlus) {
    const struct {
        const char* typed;
        std::optional<QString> digits;
    } cases[] = {
        {"+420603123456", "420603123456"}, {"420603123456", "420603123456"}, {" 420603123456 ", "420603123456"},
        {"00420603123456", std::nullopt},  {"42060312345", std::nullopt},     {"++42060312345", std::nullopt},
        {"42060312345a", std::nullopt},    {"4206031234\"5", std::nullopt},   {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(RecipientDigits(QString::fromUtf8(c.typed)), c.digits);
    }
}

// Twelve digits gain a plus and thirteen are kept as typed, while too few digits, a quote, a
// carriage return or a second plus are refused.
TEST(SmsSendFields, ServiceCentreIsPlusAndDigitsOnly) {
    const struct {
        const char* typed;
        std::optional<QString> number;
    } cases[] = {
        {"420603052000", "+420603052000"},  {"+420603052000", "+420603052000"}, {"4206030520001", "4206030520001"},
        {"42060305200", std::nullopt},      {"+42060305200\"", std::nullopt},   {"+4206030\r2000", std::nullopt},
        {"+42060305200+", std::nullopt},    {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ServiceCentreNumber(QString::fromUtf8(c.typed)), c.number);
    }
}
