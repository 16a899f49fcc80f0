// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// Plays the phone's side of a pseudo-terminal from a script: each step waits
// until the expected request has arrived (at the front of what the program
// sent and no step has consumed yet), then writes its answers, each with a
// write of its own; a step with no answers stays silent. Bytes that do not
// match the script are recorded as a mismatch and the script stops. Runs on
// its own thread so that it sees the bytes when they reach the line, with the
// time each piece arrived.
class PtyScriptedPeer {
public:
    using Clock = std::chrono::steady_clock;
    struct Piece {
        QByteArray bytes;
        Clock::time_point at;
    };

    explicit PtyScriptedPeer(int fd);
    ~PtyScriptedPeer();
    PtyScriptedPeer(const PtyScriptedPeer&) = delete;
    PtyScriptedPeer& operator=(const PtyScriptedPeer&) = delete;

    void expect(const QByteArray& request, const QList<QByteArray>& answers = {});
    // From now on every answer goes out one byte at a time, `pause` apart,
    // as a slow UART hands them over.
    void paceAnswers(std::chrono::microseconds pause);
    // Writes at once, outside the script.
    void send(const QByteArray& bytes);

    // Everything the program sent so far, and in which pieces it arrived.
    QByteArray received() const;
    QList<Piece> pieces() const;
    // When the byte at `offset` of received() arrived.
    Clock::time_point arrivalOf(qsizetype offset) const;

    int stepsDone() const;
    bool scriptDone() const;
    // Empty while everything matched the script.
    QString mismatch() const;

private:
    struct Step {
        QByteArray request;
        QList<QByteArray> answers;
    };
    void run();
    void match();  // with `lock` held
    void writeAll(const QByteArray& bytes);

    int fd;
    mutable std::mutex lock;
    QList<Step> steps;
    int done = 0;
    QByteArray all;
    QList<Piece> arrived;
    QByteArray unmatched;
    QString failure;
    std::atomic<bool> stopping{false};
    std::chrono::microseconds bytePause{0};
    std::thread worker;
};
