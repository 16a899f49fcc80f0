// A chunk from the phone on the file-explorer tab, classified in both line
// modes, and the memory-size figure read from it when it is one.
#include "obex/codec/explorer_reply.h"
#include "obex/codec/memory_size_reply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray chunk(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (bool obexMode : {false, true}) {
        if (ClassifyExplorerReply(chunk, obexMode) == ExplorerReply::MemorySize)
            MemorySizeValue(chunk);
    }
    return 0;
}
