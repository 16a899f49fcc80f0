// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/gsm_alphabet.h"

#include <array>

namespace {

// A septet value, 0x1B, that introduces a character of the extension table.
constexpr char Escape = 0x1B;

// Septet value -> character of the default alphabet. The escape position
// holds a space: that is what a lone escape shows.
constexpr std::array<char16_t, 128> defaultAlphabet = {
    u'@',    u'\u00A3', u'$',     u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC',
    u'\u00F2', u'\u00C7', u'\n',  u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5',
    u'\u0394', u'_',    u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8',
    u'\u03A3', u'\u0398', u'\u039E', u' ',    u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9',
    u' ',    u'!',      u'"',     u'#',      u'\u00A4', u'%',      u'&',      u'\'',
    u'(',    u')',      u'*',     u'+',      u',',      u'-',      u'.',      u'/',
    u'0',    u'1',      u'2',     u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',    u'9',      u':',     u';',      u'<',      u'=',      u'>',      u'?',
    u'\u00A1', u'A',    u'B',     u'C',      u'D',      u'E',      u'F',      u'G',
    u'H',    u'I',      u'J',     u'K',      u'L',      u'M',      u'N',      u'O',
    u'P',    u'Q',      u'R',     u'S',      u'T',      u'U',      u'V',      u'W',
    u'X',    u'Y',      u'Z',     u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7',
    u'\u00BF', u'a',    u'b',     u'c',      u'd',      u'e',      u'f',      u'g',
    u'h',    u'i',      u'j',     u'k',      u'l',      u'm',      u'n',      u'o',
    u'p',    u'q',      u'r',     u's',      u't',      u'u',      u'v',      u'w',
    u'x',    u'y',      u'z',     u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0',
};

// One entry of the extension table: the septet that follows the escape, and the character that
// pair stands for.
struct Extension {
    char septet;
    char16_t character;
};

// The characters reached through the escape septet.
constexpr std::array<Extension, 10> extensionTable = {{
    {0x0A, u'\f'},
    {0x14, u'^'},
    {0x28, u'{'},
    {0x29, u'}'},
    {0x2F, u'\\'},
    {0x3C, u'['},
    {0x3D, u'~'},
    {0x3E, u']'},
    {0x40, u'|'},
    {0x65, u'\u20AC'},
}};

}  // namespace

// The default table is searched first and then the extension table. A character is tested per
// UTF-16 unit, so any character outside both tables makes the whole text fail, including a
// surrogate pair. The reserve is only a hint, since an extension character takes two septets: "€"
// becomes 0x1B 0x65.
std::optional<QByteArray> GsmSeptetsFromText(const QString& text) {
    QByteArray septets;
    septets.reserve(text.size());
    for (const QChar c : text) {
        bool found = false;
        for (std::size_t value = 0; value < defaultAlphabet.size() && !found; ++value) {
            // Skipping the escape position matters because it also holds a space. Without the
            // skip, a space would encode as 0x1B instead of 0x20.
            if (value != static_cast<std::size_t>(Escape) && defaultAlphabet[value] == c.unicode()) {
                septets.append(static_cast<char>(value));
                found = true;
            }
        }
        for (std::size_t i = 0; i < extensionTable.size() && !found; ++i) {
            if (extensionTable[i].character == c.unicode()) {
                septets.append(Escape);
                septets.append(extensionTable[i].septet);
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return septets;
}

QString GsmTextFromSeptets(const QByteArray& septets) {
    QString text;
    text.reserve(septets.size());
    for (qsizetype i = 0; i < septets.size(); ++i) {
        // Masking to 7 bits keeps any byte inside the 128-entry table, even one with its high bit
        // set.
        const int value = septets[i] & 0x7F;
        if (value != Escape || i + 1 == septets.size()) {
            text.append(QChar(defaultAlphabet[value]));
            continue;
        }
        // After an escape, the next septet is looked up in the extension table. 0x1B 0x28 gives
        // "{", while 0x1B 0x41 has no extension entry and falls back to its default character "A".
        const int next = septets[++i] & 0x7F;
        char16_t shown = defaultAlphabet[next];
        for (const Extension& e : extensionTable) {
            if (e.septet == next)
                shown = e.character;
        }
        text.append(QChar(shown));
    }
    return text;
}
