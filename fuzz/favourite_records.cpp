// SPDX-License-Identifier: GPL-3.0-or-later
// Favourite-folder files come from disk and may be anything: every whole
// record gives a name of at most 50 and a path of at most 255 characters, and
// what is read writes back to the same records.
#include "explorer/codec/favourite_records.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<FavouriteRecord> records = DecodeFavouriteRecords(bytes);
    if (records.size() != static_cast<qsizetype>(size) / FavouriteRecordLayout::RecordSize)
        std::abort();
    for (const FavouriteRecord& record : records)
        if (record.name.size() > FavouriteRecordLayout::NameSize || record.path.size() > FavouriteRecordLayout::PathSize)
            std::abort();
    if (DecodeFavouriteRecords(EncodeFavouriteRecords(records)) != records)
        std::abort();
    return 0;
}
