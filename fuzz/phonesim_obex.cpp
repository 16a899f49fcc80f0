// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes into the simulated phone's OBEX request reader and file
// service: framing, headers, names, application parameters, every operation.
// After a CONNECT the input is cut into packets by their own length fields.
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>

#include "phonesim/lib/obex_request.h"
#include "phonesim/lib/obex_server.h"
#include "phonesim/lib/phone_storage.h"

using namespace phonesim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir root;
    static int runs = 0;
    if (++runs % 500 == 0) {
        // Requests create folders and files; start from an empty phone now and then.
        for (const QString& memory : PhoneStorage::memories())
            QDir(root.path() + u'/' + memory).removeRecursively();
    }
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    // The reader alone, on the whole input.
    if (const auto request = obex::parseRequest(input)) {
        for (const obex::Header& header : request->headers) {
            obex::decodeUnicode(header.value);
            obex::parseAppParams(header.value);
        }
    }

    PhoneStorage storage(root.path(), {1 << 20, -1}, {1 << 20, -1});
    ObexSettings settings;
    settings.listingChunk = 64;
    ObexServer server(storage, settings);
    // CONNECT to the file service with a 256-byte maximum packet.
    const QByteArray connect = QByteArray::fromHex("80001A100001004600136B01CB31410611D49A770050DA3F471F");
    server.handle(connect);
    QByteArray rest = input;
    while (!rest.isEmpty()) {
        const obex::FrameProbe probe = obex::probeFrame(rest);
        if (probe.status == obex::FrameStatus::Invalid) {
            server.badFrame();
            break;
        }
        if (probe.status == obex::FrameStatus::NeedMore) {
            server.handle(rest);  // a cut-off packet must be refused, not read past
            break;
        }
        const QByteArray response = server.handle(rest.left(probe.length));
        if (response.size() < 3 || response.size() > server.maxResponse())
            __builtin_trap();
        rest.remove(0, probe.length);
    }
    return 0;
}
