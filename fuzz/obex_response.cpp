// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the phone read as OBEX responses: the first byte picks where the
// input is cut and whether the first response answers a CONNECT; every
// response found is read, with its headers looked up.
#include "obex/codec/obex_response_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const qsizetype cut = data[0] % (input.size() + 1);
    ObexResponseReader reader;
    reader.next(data[0] & 1);
    for (const QByteArray& piece : {input.left(cut), input.mid(cut)}) {
        for (auto status = reader.feed(piece); status != ObexResponseReader::Status::NeedMore;
             status = reader.feed({})) {
            if (status == ObexResponseReader::Status::Failed)
                return 0;
            for (std::uint8_t id : {0x01, 0x48, 0x4C, 0xC3, 0xCB})
                reader.header(id);
            reader.next();
        }
    }
    return 0;
}
