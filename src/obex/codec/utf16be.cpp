// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/utf16be.h"

QByteArray Utf16BeFromText(const QString& text) {
    QByteArray octets;
    octets.reserve(2 * text.size());
    // QString iterates UTF-16 units, so a character beyond the basic plane is written as its two
    // surrogates without being combined.
    for (const QChar c : text) {
        octets.append(static_cast<char>(c.unicode() >> 8));
        octets.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return octets;
}

QString TextFromUtf16Be(const QByteArray& octets) {
    QString text;
    text.reserve(octets.size() / 2);
    // The condition i + 1 < size stops before an unpaired final octet: five octets yield two
    // units.
    for (qsizetype i = 0; i + 1 < octets.size(); i += 2) {
        const auto high = static_cast<unsigned char>(octets[i]);
        const auto low = static_cast<unsigned char>(octets[i + 1]);
        text.append(QChar(static_cast<char16_t>(high << 8 | low)));
    }
    return text;
}
