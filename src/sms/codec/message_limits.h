// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One message holds 140 octets of user data: 160 septets or 70 UCS2
// characters; a part of a longer one gives 6 octets to its header.
namespace SmsLimits {
constexpr int SingleSeptets = 160;
constexpr int PartSeptets = 153;
constexpr int SingleUcs2 = 70;
constexpr int PartUcs2 = 67;
constexpr int MaxParts = 255;
}  // namespace SmsLimits
