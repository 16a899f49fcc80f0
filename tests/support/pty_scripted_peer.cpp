// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pty_scripted_peer.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// Renders bytes for a mismatch message. Printable ASCII stays as it is, and any other byte becomes
// \x with two lowercase hex digits, so a carriage return shows as \x0d.
QString shown(const QByteArray& bytes) {
    QString text;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x20 && b < 0x7F) ? QString(QChar(b)) : QStringLiteral("\\x%1").arg(b, 2, 16, QChar('0'));
    }
    return text;
}

}  // namespace

// `worker` is the last member declared, so the thread starts only after the mutex, lists and flags
// are constructed.
PtyScriptedPeer::PtyScriptedPeer(int fd) : fd(fd), worker([this] { run(); }) {}

PtyScriptedPeer::~PtyScriptedPeer() {
    stopping = true;
    // run looks at `stopping` at least every 5 ms, so the join waits about one poll plus any write
    // in progress.
    worker.join();
}

void PtyScriptedPeer::expect(const QByteArray& request, const QList<QByteArray>& answers) {
    std::lock_guard guard(lock);
    steps.append({request, answers});
    // Matching at once lets the new step consume a request that arrived before expect was called.
    match();
}

void PtyScriptedPeer::send(const QByteArray& bytes) {
    std::lock_guard guard(lock);
    // Holding the lock keeps these bytes from interleaving with script answers written by the
    // reader thread.
    writeAll(bytes);
}

QByteArray PtyScriptedPeer::received() const {
    std::lock_guard guard(lock);
    return all;
}

QList<PtyScriptedPeer::Piece> PtyScriptedPeer::pieces() const {
    std::lock_guard guard(lock);
    return arrived;
}

PtyScriptedPeer::Clock::time_point PtyScriptedPeer::arrivalOf(qsizetype offset) const {
    std::lock_guard guard(lock);
    // Walks the pieces, subtracting each one's length. With pieces of 3 and 5 bytes, offset 4
    // passes the first (leaving 1) and lands in the second. An offset past all received bytes
    // yields time_point::max().
    for (const Piece& piece : arrived) {
        if (offset < piece.bytes.size())
            return piece.at;
        offset -= piece.bytes.size();
    }
    return Clock::time_point::max();
}

int PtyScriptedPeer::stepsDone() const {
    std::lock_guard guard(lock);
    return done;
}

bool PtyScriptedPeer::scriptDone() const {
    std::lock_guard guard(lock);
    return done == steps.size() && failure.isEmpty();
}

QString PtyScriptedPeer::mismatch() const {
    std::lock_guard guard(lock);
    return failure;
}

void PtyScriptedPeer::run() {
    char buffer[8192];
    while (!stopping) {
        pollfd p{fd, POLLIN, 0};
        // The short timeout brings the loop back to `stopping` often. A timeout or an error simply
        // polls again.
        if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN))
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // The time is taken before waiting for the lock, so contention does not delay the recorded
        // arrival.
        const auto now = Clock::now();
        std::lock_guard guard(lock);
        const QByteArray bytes(buffer, n);
        all += bytes;
        arrived.append({bytes, now});
        unmatched += bytes;
        match();
    }
}

void PtyScriptedPeer::match() {
    while (failure.isEmpty() && done < steps.size()) {
        const Step& step = steps[done];
        // Only what has arrived is compared. For the request "AT\r" with "AT" pending, n is 2, the
        // bytes agree, and the step waits for the rest. "AX" would fail the step at once.
        const qsizetype n = std::min(step.request.size(), unmatched.size());
        if (unmatched.left(n) != step.request.left(n)) {
            failure = QStringLiteral("step %1: expected \"%2\", got \"%3\"")
                          .arg(done)
                          .arg(shown(step.request), shown(unmatched));
            return;
        }
        if (n < step.request.size())
            return;  // the rest of the request is still on its way
        // Only the request's own bytes are consumed. Anything after them stays for the next step.
        unmatched.remove(0, n);
        for (const QByteArray& answer : step.answers)
            writeAll(answer);
        ++done;
    }
    // Bytes left over after the last step count as a mismatch, but an empty script accepts
    // everything.
    if (failure.isEmpty() && done == steps.size() && !unmatched.isEmpty() && !steps.isEmpty())
        failure = QStringLiteral("after the script: unexpected \"%1\"").arg(shown(unmatched));
}

void PtyScriptedPeer::paceAnswers(std::chrono::microseconds pause) {
    std::lock_guard guard(lock);
    bytePause = pause;
}

void PtyScriptedPeer::writeAll(const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        // When paced, every byte after the first waits for the pause, and each write carries one
        // byte.
        if (bytePause.count() > 0 && written > 0)
            std::this_thread::sleep_for(bytePause);
        const qsizetype chunk = bytePause.count() > 0 ? 1 : bytes.size() - written;
        const ssize_t n = ::write(fd, bytes.constData() + written, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // A failed write, or one that writes nothing, ends this answer and leaves the remaining
        // bytes unsent.
        if (n <= 0)
            return;
        written += n;
    }
}
