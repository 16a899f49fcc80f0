#include "obex/codec/explorer_reply.h"

#include "obex/codec/memory_size_reply.h"

ExplorerReply ClassifyExplorerReply(const QByteArray& chunk, bool lineInObexMode) {
    if (IsMemorySizeReply(chunk))
        return ExplorerReply::MemorySize;
    if (!lineInObexMode && chunk.contains("ERROR"))
        return ExplorerReply::PhoneError;
    if (chunk.contains("</folder-listing>"))
        return ExplorerReply::ListingEnd;
    if (chunk.contains("<!DOCTYPE folder") || chunk.contains("name"))
        return ExplorerReply::ListingPart;
    return ExplorerReply::Other;
}
