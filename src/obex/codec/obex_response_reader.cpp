// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/obex_response_reader.h"

namespace {

constexpr int PacketHeaderSize = 3;  // response code and the 16-bit length
// A CONNECT response's version, flags and maximum packet size.
constexpr int ConnectFieldsSize = 4;
constexpr std::uint8_t CodeContinue = 0x90;
constexpr std::uint8_t CodeSuccess = 0xA0;
constexpr std::uint8_t HeaderBody = 0x48;
constexpr std::uint8_t HeaderEndOfBody = 0x49;
constexpr std::uint8_t HeaderLength = 0xC3;

int be16(const QByteArray& b, qsizetype at) {
    return (static_cast<std::uint8_t>(b[at]) << 8) | static_cast<std::uint8_t>(b[at + 1]);
}

std::uint32_t be32(const QByteArray& b, qsizetype at) {
    return (std::uint32_t{static_cast<std::uint8_t>(b[at])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(b[at + 2])} << 8) |
           std::uint32_t{static_cast<std::uint8_t>(b[at + 3])};
}

// The size of the header at `at`, id included, or -1 when it cannot be read
// within the packet. Text and byte-sequence headers carry a 16-bit length
// that counts the id and itself, so anything below 3 is impossible; one-byte
// and four-byte headers have a fixed size, told by the id's two high bits.
qsizetype headerSize(const QByteArray& packet, qsizetype at) {
    const auto id = static_cast<std::uint8_t>(packet[at]);
    qsizetype size = -1;
    switch (id >> 6) {
    case 0:
    case 1:
        if (at + 3 <= packet.size()) {
            size = be16(packet, at + 1);
            if (size < 3)
                size = -1;
        }
        break;
    case 2: size = 2; break;
    default: size = 5; break;
    }
    return size < 0 || at + size > packet.size() ? -1 : size;
}

// Where the value of a header starts, relative to the header.
qsizetype valueOffset(std::uint8_t id) { return (id >> 6) <= 1 ? 3 : 1; }

}  // namespace

void ObexResponseReader::reset() {
    pending.clear();
    next();
}

void ObexResponseReader::next(bool toConnect) {
    connectResponse = toConnect;
    data.clear();
    lastPacket.clear();
    lastBody.clear();
    lastCode = 0;
    lengthHeader = -1;
    failureText = "";
    failed = false;
    refusal = false;
}

ObexResponseReader::Status ObexResponseReader::fail(const char* why, bool refusedByPhone) {
    failed = true;
    refusal = refusedByPhone;
    failureText = why;
    return Status::Failed;
}

ObexResponseReader::Status ObexResponseReader::feed(const QByteArray& bytes) {
    if (failed)
        return Status::Failed;
    pending += bytes;
    if (pending.size() < PacketHeaderSize)
        return Status::NeedMore;
    const int length = be16(pending, 1);
    if (length < PacketHeaderSize) {
        // Without a usable length nothing after it can be framed either.
        pending.clear();
        return fail("the phone sent a response packet with an impossible length", false);
    }
    if (pending.size() < length)
        return Status::NeedMore;
    const QByteArray packet = pending.left(length);
    pending.remove(0, length);
    return readPacket(packet);
}

ObexResponseReader::Status ObexResponseReader::readPacket(const QByteArray& packet) {
    lastPacket = packet;
    lastBody.clear();
    lastCode = static_cast<std::uint8_t>(packet[0]);
    qsizetype at = firstHeader();
    if (at > packet.size())
        return fail("the phone sent a connect response too short for its fields", false);
    while (at < packet.size()) {
        const auto id = static_cast<std::uint8_t>(packet[at]);
        const qsizetype size = headerSize(packet, at);
        if (size < 0)
            return fail("the phone sent a response header that runs past its packet", false);
        if (id == HeaderBody || id == HeaderEndOfBody)
            lastBody += packet.mid(at + 3, size - 3);
        else if (id == HeaderLength)
            lengthHeader = be32(packet, at + 1);
        at += size;
    }
    data += lastBody;
    if (lastCode == CodeContinue)
        return Status::Continue;
    if (lastCode == CodeSuccess)
        return Status::Success;
    return fail("the phone refused the request", true);
}

std::optional<QByteArray> ObexResponseReader::header(std::uint8_t id) const {
    for (qsizetype at = firstHeader(); at < lastPacket.size();) {
        const qsizetype size = headerSize(lastPacket, at);
        if (size < 0)
            break;
        const auto here = static_cast<std::uint8_t>(lastPacket[at]);
        if (here == id)
            return lastPacket.mid(at + valueOffset(here), size - valueOffset(here));
        at += size;
    }
    return std::nullopt;
}

qsizetype ObexResponseReader::firstHeader() const {
    return PacketHeaderSize + (connectResponse ? ConnectFieldsSize : 0);
}
