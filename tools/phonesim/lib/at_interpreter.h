// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

#include "line_protocol.h"

// The phone's AT command mode: it echoes each command line, answers it and,
// after "AT+CMGS=n", takes a PDU up to Ctrl-Z. "AT^SQWE=3" hands the line to
// the OBEX file service. A phone whose echo is off from the start (its stored
// profile says ATE0) returns to that on ATZ.
namespace phonesim {

class FaultPlan;
class SmsStore;

class AtInterpreter {
public:
    AtInterpreter(SmsStore& store, FaultPlan& faults, std::chrono::milliseconds replyGap, bool echoAtStart = true);

    struct Outcome {
        qsizetype consumed = 0;
        bool enterObex = false;
    };
    // Takes bytes until they run out or a command switches to OBEX mode.
    Outcome feed(const QByteArray& bytes, ReplySink& sink);

private:
    bool execute(const QByteArray& line, ReplySink& sink);
    QByteArray answer(const QByteArray& command);  // the reply text of one command
    QByteArray listMessages(int status);
    QByteArray readMessage(int index);
    QByteArray deleteMessages(const QByteArray& arguments);
    QByteArray storageStatus(const QByteArray& arguments);
    void finishPdu(ReplySink& sink);
    void respond(ReplySink& sink, const QByteArray& text);

    SmsStore& store;
    FaultPlan& faults;
    std::chrono::milliseconds replyGap;
    bool echoAtStart;
    QByteArray line;
    bool echoOn;
    bool takingPdu = false;
    int pduLength = 0;
    QByteArray pdu;
    bool pduTooEarly = false;         // PDU bytes came before the "> " prompt went out
    std::optional<int> sendFailure;   // "+CMS ERROR" planned for this AT+CMGS
    QString serviceCentre;
    int messageReference = 0;
};

}  // namespace phonesim
