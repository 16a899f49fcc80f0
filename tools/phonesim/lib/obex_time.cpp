// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex_time.h"

#include <QTimeZone>

namespace phonesim::obex {

// Converts to the host's local time before formatting, so the output never ends in Z. A UTC input
// comes out shifted by the host's offset.
QByteArray formatTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
}

// Accepts exactly 15 characters, an optional trailing Z aside, with 'T' at index 8 and digits at
// every other index. Any other shape returns an invalid QDateTime before Qt parses it.
QDateTime parseTime(const QByteArray& text) {
    QByteArray body = text;
    const bool utc = body.endsWith('Z');
    if (utc)
        body.chop(1);
    if (body.size() != 15 || body[8] != 'T')
        return {};
    for (int i = 0; i < 15; ++i)
        if (i != 8 && (body[i] < '0' || body[i] > '9'))
            return {};
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(body), QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!parsed.isValid())
        return {};
    // With a trailing Z, the same wall-clock fields are relabelled as UTC by setTimeZone. They are
    // not converted.
    if (!utc)
        return parsed;
    QDateTime inUtc = parsed;
    inUtc.setTimeZone(QTimeZone::utc());
    return inUtc;
}

}  // namespace phonesim::obex
