// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

#include "at_interpreter.h"
#include "line_protocol.h"
#include "obex_server.h"

// The phone's main serial line: AT commands until "AT^SQWE=3", then OBEX
// packets until "+++" brings it back.
namespace phonesim {

struct MainLineSettings {
    ObexSettings obex;
    std::chrono::milliseconds replyGap{10};
    bool echo = true;  // false: the phone starts with its echo off (ATE0)
};

class MainLine : public LineProtocol {
public:
    MainLine(PhoneStorage& storage, SmsStore& store, FaultPlan& faults, const MainLineSettings& settings);

    void receive(const QByteArray& bytes, ReplySink& sink, Clock::time_point now) override;
    bool inObexMode() const { return obexMode; }

private:
    // Returns the bytes that follow a "+++", for AT mode.
    QByteArray feedObex(const QByteArray& bytes, ReplySink& sink, Clock::time_point now);

    FaultPlan& faults;
    AtInterpreter at;
    ObexServer obex;
    bool obexMode = false;
    QByteArray packet;  // a request packet still arriving
    Clock::time_point lastByte;
};

}  // namespace phonesim
