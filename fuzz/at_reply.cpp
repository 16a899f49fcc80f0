// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the phone read as answers to AT commands: the first byte picks
// where the input is cut and whether a prompt is awaited, and every answer
// found is read on from what the previous one left over.
#include "link/codec/at_reply_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype cut = data[0] % (input.size() + 1);
    AtReplyReader reader;
    reader.start("AT+CMGS=23", data[0] & 1);
    reader.feed(input.left(cut));
    reader.feed(input.mid(cut));
    for (int answers = 0; reader.complete() && answers < 64; ++answers) {
        reader.errorCode();
        reader.lines();
        reader.start("AT");
    }
    return 0;
}
