// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <chrono>
#include <optional>
#include <random>

// Faults on demand for one line: a silent phone, an error result to a chosen
// command, a lost, truncated, garbled or late reply (counted from the moment
// it is armed: 1 is the next reply), slow answers to one kind of request, a
// refused OBEX request, and the line dropped after a number of bytes either
// way. Armed from any thread; applied by the line's thread.
//
// A request's kind is what the line calls it: an AT command line as typed
// ("AT+CMGS=23") or an OBEX operation ("CONNECT", "DISCONNECT", "PUT", "GET",
// "SETPATH", "ABORT"). A kind given to a fault matches every request whose
// kind starts with it, case-insensitively ("AT+CMGL", "PUT").
namespace phonesim {

using Milliseconds = std::chrono::milliseconds;

class FaultPlan {
public:
    void setSilent(bool silent);
    // Commands whose line starts with `prefix` (case-insensitive, "AT+CMGL")
    // are answered "ERROR"; an empty prefix ends this.
    void setErrorOn(const QByteArray& prefix);
    // Commands whose line starts with `prefix` fail with "+CMS ERROR: code".
    // AT+CMGS fails so once its PDU has been taken, as when the network
    // refuses the message. An empty prefix ends this.
    void setCmsErrorOn(const QByteArray& prefix, int code);
    void loseReply(int nth = 1);
    // Keeps `keep` bytes of the reply (-1: half of it).
    void truncateReply(int nth = 1, int keep = -1);
    // Puts `count` bytes of line noise in front of the reply.
    void garbleReply(int nth = 1, int count = 8);
    // The reply waits this much longer before it goes.
    void delayReply(int nth, Milliseconds delay);
    // Every reply to a request of this kind waits this much longer; a zero
    // delay ends this for the kind.
    void delayRequests(const QByteArray& kind, Milliseconds delay);
    // The N-th OBEX request from now (counting only requests of `kind` when
    // one is given) is refused with this response code and not carried out.
    void refuseRequest(int nth, quint8 code, const QByteArray& kind = {});
    // After `bytes` more bytes from the phone the line goes dead: nothing is
    // read or sent any more. With `hangUp` the device itself goes away (the
    // far end of a pseudo-terminal is closed).
    void dropAfter(qint64 bytes, bool hangUp = false);
    // The same once the phone has received `bytes` more bytes: what came
    // before the cut is acted on, nothing after it, and no answer goes out.
    void dropAfterReceived(qint64 bytes, bool hangUp = false);
    // Line back and phone answering again; planned faults stay.
    void restore();
    void clear();

    // --- used by the line ---
    bool silent() const;
    bool dropped() const;
    bool hangUpWanted() const;
    bool answersError(const QByteArray& commandLine) const;
    // The "+CMS ERROR" code planned for this command line, if any.
    std::optional<int> cmsErrorFor(const QByteArray& commandLine) const;
    // Names the request whose replies follow, for the faults by kind.
    void beginRequest(const QByteArray& kind);
    // Counts one OBEX request (its kind given to beginRequest) and returns
    // the response code it is to be refused with, if any.
    std::optional<quint8> refusal();
    struct Shaped {
        QByteArray bytes;  // what of the reply goes on the line
        Milliseconds delay{};  // extra wait before it goes
    };
    // Counts one reply and shapes it.
    Shaped shape(const QByteArray& reply);
    // How many of `wanted` bytes may still go before the drop.
    qint64 allowOutput(qint64 wanted) const;
    // Counts bytes sent; the line drops when the budget is used up.
    void noteOutput(qint64 sent);
    // The same for bytes received.
    qint64 allowInput(qint64 wanted) const;
    void noteInput(qint64 received);

private:
    enum class Kind { Lose, Truncate, Garble, Delay };
    struct Planned {
        Kind kind;
        qint64 amount;
    };
    struct Refusal {
        int remaining;  // matching requests still to come before it
        quint8 code;
        QByteArray kind;
    };
    bool kindMatches(const QByteArray& kind) const;
    void useBudget(qint64* budget, qint64 used);

    mutable QMutex mutex;
    bool isSilent = false;
    bool isDropped = false;
    bool hangUp = false;
    qint64 dropBudget = -1;  // -1: no drop planned
    qint64 receiveBudget = -1;
    QByteArray errorPrefix;
    QByteArray cmsPrefix;
    int cmsCode = 0;
    int replies = 0;
    QByteArray currentKind;
    QMultiMap<int, Planned> planned;
    QMap<QByteArray, Milliseconds> slowKinds;
    QList<Refusal> refusals;
    std::minstd_rand noise{1662};
};

}  // namespace phonesim
