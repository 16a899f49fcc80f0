// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <memory>
#include <optional>

#include "obex_request.h"

// The phone's OBEX file service: one request packet in, one response packet
// out. It keeps the session (connection, current folder) and the operation in
// progress (a GET answered over several packets, a PUT received over several).
namespace phonesim {

class PhoneStorage;

struct ObexSettings {
    int ownPacketCap = 0;      // 0: only the client's maximum limits responses
    int listingChunk = 1024;   // listing bytes per response packet
    quint32 connectionId = 0x633A119B;
};

class ObexServer {
public:
    ObexServer(PhoneStorage& storage, const ObexSettings& settings);
    ~ObexServer();

    QByteArray handle(const QByteArray& packet);
    // Refuses a whole request packet with this response code instead of
    // carrying it out; an operation in progress ends with it.
    QByteArray refuse(const QByteArray& packet, quint8 code);
    // Answer to bytes whose length field cannot frame a packet.
    QByteArray badFrame();
    // The line went back to AT mode: the connection ends and an unfinished
    // operation is dropped. The files stay.
    void endSession();

    // Largest response the current connection allows.
    int maxResponse() const;

private:
    struct PendingGet;
    struct PendingPut;

    QByteArray connect(const obex::Request& request);
    QByteArray setPath(const obex::Request& request);
    QByteArray get(const obex::Request& request);
    QByteArray put(const obex::Request& request);
    QByteArray nextGetPacket();
    QByteArray memoryQuery(const QByteArray& query);
    QByteArray startListing(const obex::Header* name);
    QByteArray startFile(const obex::Header* name);
    QByteArray finishPut();
    QByteArray putBody(const QByteArray& data);
    QByteArray deleteEntry();
    QByteArray setAttributes(const QByteArray& attributes);
    QByteArray move(const QList<obex::AppParam>& params);
    QByteArray status(quint8 code) const;
    void dropOperations();

    // The current folder plus one checked name; an error response otherwise.
    std::optional<QStringList> child(const obex::Header* nameHeader, QByteArray* error) const;

    PhoneStorage& storage;
    ObexSettings settings;
    bool connected = false;
    int clientMax = 255;
    QStringList folder;  // current folder, first component the memory
    std::optional<quint32> echoId;  // the Connection Id of the request being answered
    QList<obex::Header> getHeaders;  // headers of a GET still being sent
    // The GET or PUT answered "continue" last: its next packet goes on with
    // it and need not carry the Connection Id again.
    std::optional<quint8> continuing;
    std::unique_ptr<PendingGet> pendingGet;
    std::unique_ptr<PendingPut> pendingPut;
};

}  // namespace phonesim
