// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sms/codec/sms_rows.h"

// The order of the message list by one column (0 index, 1 date, 2 name,
// 3 number, 4 text): negative, zero or positive. Indexes compare as numbers,
// dates as times (a row without a date before every dated one), the other
// cells as text by the user's locale without regard to case. Rows equal in
// the column are ordered by index, so the order is total and the same on
// every sort.
int SMSCompare(const SmsRow& first, const SmsRow& second, int column);
