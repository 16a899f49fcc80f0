// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/language_table.h"

#include <array>

namespace {
std::array<QString, LanguageTable::LineCount> lines;
bool isLoaded = false;
}  // namespace

namespace LanguageTable {

QString text(LangLine line) {
    // The only place where a line's number is used: its index in the table.
    const int n = static_cast<int>(line);
    if (n < 1 || n > LineCount)
        return {};
    return lines[static_cast<size_t>(n - 1)];
}

void setLines(const QStringList& newLines) {
    for (int i = 0; i < LineCount; ++i)
        lines[static_cast<size_t>(i)] = i < newLines.size() ? newLines[i] : QString();
    isLoaded = true;
}

bool loaded() { return isLoaded; }

}  // namespace LanguageTable
