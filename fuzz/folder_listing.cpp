// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the phone in answer to a folder-listing request, read as the
// link reads them: they arrive in pieces (the first input byte sets their
// size), every complete response packet is taken in turn (after a
// "continue" the next one may already be waiting), until the listing
// succeeds or fails. The assembled document, and the raw bytes, then go
// through the listing parser.
#include "obex/codec/folder_listing.h"
#include "obex/codec/obex_response_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    using Status = ObexResponseReader::Status;
    ObexResponseReader reader;
    Status status = Status::NeedMore;
    for (qsizetype at = 0; at < bytes.size() && status == Status::NeedMore; at += piece) {
        status = reader.feed(bytes.mid(at, piece));
        while (status == Status::Continue)
            status = reader.feed({});
    }
    ParseFolderListing(reader.body());
    ParseFolderListing(bytes);
    return 0;
}
