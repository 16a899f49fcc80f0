#pragma once
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <random>

// Faults on demand for one line: a silent phone, "ERROR" to a chosen
// command, a lost, truncated or garbled reply (counted from the moment it is
// armed: 1 is the next reply), and the line dropped after a number of bytes.
// Armed from any thread; applied by the line's thread.
namespace phonesim {

class FaultPlan {
public:
    void setSilent(bool silent);
    // Commands whose line starts with `prefix` (case-insensitive, "AT+CMGL")
    // are answered "ERROR"; an empty prefix ends this.
    void setErrorOn(const QByteArray& prefix);
    void loseReply(int nth = 1);
    // Keeps `keep` bytes of the reply (-1: half of it).
    void truncateReply(int nth = 1, int keep = -1);
    // Puts `count` bytes of line noise in front of the reply.
    void garbleReply(int nth = 1, int count = 8);
    // After `bytes` more bytes from the phone the line goes dead: nothing is
    // read or sent any more. With `hangUp` the device itself goes away (the
    // far end of a pseudo-terminal is closed).
    void dropAfter(qint64 bytes, bool hangUp = false);
    // Line back and phone answering again; planned faults stay.
    void restore();
    void clear();

    // --- used by the line ---
    bool silent() const;
    bool dropped() const;
    bool hangUpWanted() const;
    bool answersError(const QByteArray& commandLine) const;
    // Counts one reply and returns what of it goes on the line.
    QByteArray shape(const QByteArray& reply);
    // How many of `wanted` bytes may still go before the drop.
    qint64 allowOutput(qint64 wanted) const;
    // Counts bytes sent; the line drops when the budget is used up.
    void noteOutput(qint64 sent);

private:
    enum class Kind { Lose, Truncate, Garble };
    struct Planned {
        Kind kind;
        int amount;
    };
    mutable QMutex mutex;
    bool isSilent = false;
    bool isDropped = false;
    bool hangUp = false;
    qint64 dropBudget = -1;  // -1: no drop planned
    QByteArray errorPrefix;
    int replies = 0;
    QMultiMap<int, Planned> planned;
    std::minstd_rand noise{1662};
};

}  // namespace phonesim
