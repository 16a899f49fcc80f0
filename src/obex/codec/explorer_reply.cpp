/*
 * Classifies an explorer-tab chunk, testing for a memory-size answer before the "ERROR" text,
 * which counts only outside OBEX mode.
 */
#include "obex/codec/explorer_reply.h"

#include "obex/codec/memory_size_reply.h"

ExplorerReply ClassifyExplorerReply(const QByteArray& chunk, bool lineInObexMode) {
    if (IsMemorySizeReply(chunk))
        return ExplorerReply::MemorySize;
    if (!lineInObexMode && chunk.contains("ERROR"))
        return ExplorerReply::PhoneError;
    return ExplorerReply::Other;
}
