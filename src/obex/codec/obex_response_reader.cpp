#include "obex/codec/obex_response_reader.h"

namespace {

constexpr int PacketHeaderSize = 3;  // response code and the 16-bit length
constexpr std::uint8_t CodeContinue = 0x90;
constexpr std::uint8_t CodeSuccess = 0xA0;
constexpr std::uint8_t HeaderBody = 0x48;
constexpr std::uint8_t HeaderEndOfBody = 0x49;
constexpr std::uint8_t HeaderLength = 0xC3;

int be16(const QByteArray& b, int at) {
    return (static_cast<std::uint8_t>(b[at]) << 8) | static_cast<std::uint8_t>(b[at + 1]);
}

std::uint32_t be32(const QByteArray& b, int at) {
    return (std::uint32_t{static_cast<std::uint8_t>(b[at])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(b[at + 2])} << 8) |
           std::uint32_t{static_cast<std::uint8_t>(b[at + 3])};
}

}  // namespace

void ObexResponseReader::reset() {
    pending.clear();
    data.clear();
    lastCode = 0;
    lengthHeader = -1;
    failureText = "";
    failed = false;
}

ObexResponseReader::Status ObexResponseReader::feed(const QByteArray& bytes) {
    if (failed)
        return Status::Failed;
    pending += bytes;
    if (pending.size() < PacketHeaderSize)
        return Status::NeedMore;
    const int length = be16(pending, 1);
    if (length < PacketHeaderSize) {
        failed = true;
        failureText = "the phone sent a response packet with an impossible length";
        return Status::Failed;
    }
    if (pending.size() < length)
        return Status::NeedMore;
    const QByteArray packet = pending.left(length);
    pending.remove(0, length);
    return readPacket(packet);
}

ObexResponseReader::Status ObexResponseReader::readPacket(const QByteArray& packet) {
    lastCode = static_cast<std::uint8_t>(packet[0]);
    int at = PacketHeaderSize;
    while (at < packet.size()) {
        const auto id = static_cast<std::uint8_t>(packet[at]);
        int size = 0;
        switch (id >> 6) {
        case 0:  // Unicode text and byte sequences carry a 16-bit length
        case 1:
            if (at + 3 > packet.size()) {
                size = -1;
                break;
            }
            size = be16(packet, at + 1);
            if (size < 3)
                size = -1;
            break;
        case 2:
            size = 2;
            break;
        case 3:
            size = 5;
            break;
        }
        if (size < 0 || at + size > packet.size()) {
            failed = true;
            failureText = "the phone sent a response header that runs past its packet";
            return Status::Failed;
        }
        if (id == HeaderBody || id == HeaderEndOfBody)
            data += packet.mid(at + 3, size - 3);
        else if (id == HeaderLength)
            lengthHeader = be32(packet, at + 1);
        at += size;
    }
    if (lastCode == CodeContinue)
        return Status::Continue;
    if (lastCode == CodeSuccess)
        return Status::Success;
    failed = true;
    failureText = "the phone refused the request";
    return Status::Failed;
}
