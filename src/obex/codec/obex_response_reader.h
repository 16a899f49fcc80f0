#pragma once
#include <QByteArray>
#include <cstdint>

// Incremental reader of OBEX response packets as they arrive on the serial
// line, in pieces of any size. It collects the Body and End-of-Body data of
// each complete packet, so the OBEX header bytes of every packet are kept out
// of the data the caller receives.
class ObexResponseReader {
public:
    enum class Status {
        NeedMore,     // the packet is not complete yet
        Continue,     // a complete 0x90 packet: ask for the next one
        Success,      // a complete 0xA0 packet: the object is complete
        Failed,       // an error response or a malformed packet
    };

    // Takes the next received bytes. Bytes after a complete packet are kept
    // for the next call to `feed` (the phone answers one request at a time).
    Status feed(const QByteArray& bytes);

    // Body and End-of-Body data of every packet read so far.
    const QByteArray& body() const { return data; }
    // The response code of the last complete packet (0 before the first).
    std::uint8_t responseCode() const { return lastCode; }
    // Value of the Length header (0xC3) if a packet carried one, else -1.
    std::int64_t announcedLength() const { return lengthHeader; }
    // Why the reader failed, for the message shown to the user.
    const char* failure() const { return failureText; }

    void reset();

private:
    Status readPacket(const QByteArray& packet);

    QByteArray pending;
    QByteArray data;
    std::uint8_t lastCode = 0;
    std::int64_t lengthHeader = -1;
    const char* failureText = "";
    bool failed = false;
};
