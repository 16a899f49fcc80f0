// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

// What the data coding scheme octet says about the user data (GSM 03.38,
// section 4): the alphabet by the coding group's alphabet bits, and the
// message class where the group carries one.

enum class SmsAlphabet { Gsm7, Data8, Ucs2 };

SmsAlphabet AlphabetOfDataCoding(quint8 dcs);

// The message class 0 to 3 (0 is shown at once and not stored), or -1 when
// the scheme names none.
int MessageClassOfDataCoding(quint8 dcs);
