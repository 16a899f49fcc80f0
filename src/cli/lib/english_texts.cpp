// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/english_texts.h"

#include "common/language_file.h"
#include "common/language_table.h"

bool LoadEnglishTexts() {
    // ReadLanguageFile gives nothing for a file that cannot be read or is too large, so the table
    // keeps its earlier texts.
    const std::optional<QStringList> lines = ReadLanguageFile(LanguageFilePath(QStringLiteral("EN")));
    if (!lines)
        return false;
    LanguageTable::setLines(*lines);
    return true;
}
