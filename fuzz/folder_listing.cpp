// Bytes from the phone in answer to a folder-listing request: the response
// reader takes them in two pieces, and whatever document it assembles (or the
// raw bytes) goes through the listing parser.
#include "obex/codec/folder_listing.h"
#include "obex/codec/obex_response_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ObexResponseReader reader;
    const qsizetype half = bytes.size() / 2;
    reader.feed(bytes.left(half));
    reader.feed(bytes.mid(half));
    ParseFolderListing(reader.body());
    ParseFolderListing(bytes);
    return 0;
}
