// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/memory_size_reply.h"

bool IsMemorySizeReply(const QByteArray& reply) {
    // Only the length and the first byte are checked here; MemorySizeValue reads the figure
    // itself.
    return reply.size() == MemorySizeReplyLength && static_cast<std::uint8_t>(reply[0]) == 0xA0;
}

std::uint32_t MemorySizeValue(const QByteArray& reply) {
    // Fewer than four bytes hold no figure, so 0 is returned.
    if (reply.size() < 4)
        return 0;
    const auto byte = [&](int fromEnd) {
        return std::uint32_t{static_cast<std::uint8_t>(reply[reply.size() - fromEnd])};
    };
    // The last four bytes, highest first: a reply ending 00 01 00 00 gives 65536.
    return (byte(4) << 24) | (byte(3) << 16) | (byte(2) << 8) | byte(1);
}
