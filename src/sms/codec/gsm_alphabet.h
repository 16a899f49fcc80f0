// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The GSM 7-bit default alphabet and its extension table. Phones show septet
// values through these tables, never as code-page bytes: "@" is septet 0 and
// "{" is the escape septet 0x1B followed by 0x28.

// The septets of a text (one per character, an escape pair for a character
// of the extension table), or nothing when a character is in neither table.
std::optional<QByteArray> GsmSeptetsFromText(const QString& text);

// The text of a septet sequence. An escape followed by a septet that the
// extension table lacks shows that septet's default character; an escape at
// the very end shows as a space, as the standard asks of receivers.
QString GsmTextFromSeptets(const QByteArray& septets);
