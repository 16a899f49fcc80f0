// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <cstdint>

// `text` read as hexadecimal digits into a signed 32-bit value: eight digits
// from 80000000 upward are negative. Text that is not hexadecimal, or a value
// beyond 32 bits, throws Chyba.
std::int32_t HexToInt(const QString& text);
