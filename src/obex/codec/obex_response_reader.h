// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <cstdint>
#include <optional>

// Reads the phone's OBEX responses from bytes that arrive on the serial line
// in pieces of any size. A response is complete when the bytes its 16-bit
// length field announces have arrived; its code and headers are then read
// from the whole packet. Bytes after a complete response are kept for the
// next one (feed an empty array to read it). The Body and End-of-Body data
// of the responses read since the last reset() are collected, so the header
// bytes of every packet are kept out of the data the caller receives.
class ObexResponseReader {
public:
    enum class Status {
        NeedMore,  // the response is not complete yet
        Continue,  // a complete 0x90 response: ask for the next packet
        Success,   // a complete 0xA0 response: the object is complete
        Failed,    // another response code (refused()) or a malformed packet
    };

    // Takes the next received bytes and reads at most one response.
    Status feed(const QByteArray& bytes);

    // Body and End-of-Body data of every response read since reset().
    const QByteArray& body() const { return data; }
    // The last complete response, whole, and its Body / End-of-Body data.
    const QByteArray& packet() const { return lastPacket; }
    const QByteArray& packetBody() const { return lastBody; }
    // The response code of the last complete response (0 before the first).
    std::uint8_t responseCode() const { return lastCode; }
    // The value of a header of the last complete response: the bytes after
    // its id (and after the length field of text and byte-sequence headers).
    std::optional<QByteArray> header(std::uint8_t id) const;
    // Value of the Length header (0xC3) if a response carried one, else -1.
    std::int64_t announcedLength() const { return lengthHeader; }
    // Failed because the phone answered with a code other than success or
    // continue (the packet itself was sound).
    bool refused() const { return failed && refusal; }
    // Why the reader failed, for the message shown to the user.
    const char* failure() const { return failureText; }
    // Bytes received after the last complete response.
    qsizetype buffered() const { return pending.size(); }

    // Forgets everything, leftovers included: a new session.
    void reset();
    // Begins the next request's response: the collected data and the last
    // response are forgotten, bytes already received after it are kept.
    // `toConnect`: the response answers a CONNECT request, whose version,
    // flags and maximum packet size come before the headers.
    void next(bool toConnect = false);

private:
    Status readPacket(const QByteArray& packet);
    qsizetype firstHeader() const;
    Status fail(const char* why, bool refusedByPhone);

    QByteArray pending;
    QByteArray data;
    QByteArray lastPacket;
    QByteArray lastBody;
    std::uint8_t lastCode = 0;
    std::int64_t lengthHeader = -1;
    const char* failureText = "";
    bool failed = false;
    bool refusal = false;
    bool connectResponse = false;
};
