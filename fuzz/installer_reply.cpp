// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the phone's installer line, read into replies in two pieces cut
// where the input says; every reply is bounded and ends where a flag was.
#include "installer/codec/brew_frame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray line(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype cut = line.isEmpty() ? 0 : data[0] % (line.size() + 1);
    BrewReplyReader reader;
    QList<BrewReply> replies = reader.feed(line.left(cut));
    replies += reader.feed(line.mid(cut));
    if (replies.size() > line.count('\x7E'))
        std::abort();
    for (const BrewReply& reply : replies)
        if (reply.payload.size() > BrewReplyReader::MaxReply)
            std::abort();
    return 0;
}
