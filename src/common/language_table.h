// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/language_lines.h"

#include <QString>
#include <QStringList>

// The 155 process-wide texts of the user interface, one per `LangLine`,
// filled from the chosen language file at start-up.
namespace LanguageTable {

constexpr int LineCount = static_cast<int>(LastLangLine);

// Text of `line`; empty for a line that is not loaded or a value outside the
// enum.
QString text(LangLine line);

// Replaces the table with `lines` (line 1 first); missing lines become empty,
// extra lines are ignored.
void setLines(const QStringList& lines);

// True once a language file has been applied.
bool loaded();

}  // namespace LanguageTable

// Short form used throughout the program.
inline QString LanguageText(LangLine line) { return LanguageTable::text(line); }
