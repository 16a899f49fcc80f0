#pragma once
#include <QString>
#include <QStringList>

// The 155 process-wide texts of the user interface, numbered 1 to 155 and
// filled from the chosen language file at start-up.
namespace LanguageTable {

constexpr int LineCount = 155;

// Text of language line `n` (1-based); empty for a line that is not loaded
// or a number out of range.
QString text(int n);

// Replaces the table with `lines` (line 1 first); missing lines become empty,
// extra lines are ignored.
void setLines(const QStringList& lines);

// True once a language file has been applied.
bool loaded();

}  // namespace LanguageTable

// Short form used throughout the program.
inline QString LanguageText(int n) { return LanguageTable::text(n); }
