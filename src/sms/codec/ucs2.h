#pragma once
#include <QByteArray>
#include <QString>

// UCS2 user data: every UTF-16 unit of the text as two octets, big-endian,
// so every character travels by its own code point (and a character beyond
// the basic plane as its surrogate pair, as phones send it).
QByteArray Ucs2OctetsFromText(const QString& text);

// The text of UCS2 octets; an odd last octet is not a character and is dropped.
QString TextFromUcs2Octets(const QByteArray& octets);
