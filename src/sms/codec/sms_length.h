// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// How much of its messages a text takes, for the compose window's counter.
struct SmsLength {
    int used = 0;   // septets (a character of the extension table takes two) or UCS2 characters
    int limit = 0;  // what its parts hold: 160 septets or 70 characters for one, 153 or 67 a part beyond
    int parts = 1;  // 0 when the text needs more parts than can be sent
};

SmsLength MeasureSms(const QString& text);
