// SPDX-License-Identifier: GPL-3.0-or-later
// Language files come from disk and may be anything: every input must give
// at most 155 entries without line ends, whatever its encoding.
#include "common/language_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList entries = ParseLanguageBytes(bytes);
    if (entries.size() > 155)
        std::abort();
    for (const QString& entry : entries) {
        if (entry.contains(QLatin1Char('\n')))
            std::abort();
    }
    return 0;
}
