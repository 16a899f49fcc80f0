// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_pacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace phonesim {

namespace {

// Two milliseconds of line time per burst; at 115200 Bd that is 11520 bytes a second times 0.002,
// or 23.04 bytes.
constexpr double BurstSeconds = 0.002;
// A busy line may bank up to 100 ms of line time; at 115200 Bd that is 1152 bytes.
constexpr double CatchUpSeconds = 0.1;

}  // namespace

// A baud of zero or below gives zero bytes a second, so limited() is false and every method lets
// everything pass. The burst never drops below one byte: at 300 Bd, 30 × 0.002 = 0.06 is raised to
// 1.
LinePacer::LinePacer(int baud) : bytesPerSecond(baud > 0 ? baud / 10.0 : 0) {
    burst = std::max(1.0, bytesPerSecond * BurstSeconds);
    // Because busyDepth is never below burst, the cap chosen in refill never cuts the tokens below
    // one burst.
    busyDepth = std::max(burst, bytesPerSecond * CatchUpSeconds);
    // The pacer starts with a full burst, so the first bytes go out at once.
    tokens = burst;
}

void LinePacer::refill(Clock::time_point now, qint64 waiting) {
    // The first look anchors the clock, so it adds no time.
    if (!started) {
        started = true;
        last = now;
    }
    const double seconds = std::max(0.0, std::chrono::duration<double>(now - last).count());
    last = now;
    // The time since the last look counts in full only if bytes were waiting
    // all along; an idle line builds up one burst at most.
    tokens = std::min(lastWaiting > 0 ? busyDepth : burst, tokens + seconds * bytesPerSecond);
    // Which cap applies depends on what was waiting at the previous look, not on the current one.
    lastWaiting = waiting;
}

double LinePacer::needed(qint64 waiting) const {
    // The waiting count is clamped to between 1 and one burst. With a burst of 23.04: 5 waiting
    // needs 5, 0 needs 1, and 100 needs 23.04.
    return std::max(1.0, std::min(burst, double(waiting)));
}

qint64 LinePacer::allowance(Clock::time_point now, qint64 waiting) {
    if (!limited())
        return std::numeric_limits<qint64>::max();
    refill(now, waiting);
    // Tokens go negative after an overdrawn consume, hence the floor at 0. With 30.7 tokens and a
    // 23.04 burst this returns min(30, 24) = 24.
    return std::max<qint64>(0, std::min(qint64(std::floor(tokens)), qint64(std::ceil(burst))));
}

bool LinePacer::ready(Clock::time_point now, qint64 waiting) {
    if (!limited())
        return true;
    refill(now, waiting);
    return tokens >= needed(waiting);
}

Clock::time_point LinePacer::readyAt(Clock::time_point now, qint64 waiting) {
    if (!limited())
        return now;
    refill(now, waiting);
    const double need = needed(waiting);
    if (tokens >= need)
        return now;
    // Example: need 23.04 with 10 tokens at 11520 B/s gives 13.04 / 11520, about 1.13 ms.
    // duration_cast truncates, and the extra microsecond makes a refill at the returned time find
    // enough tokens.
    const double wait = (need - tokens) / bytesPerSecond;
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait)) +
           std::chrono::microseconds(1);
}

void LinePacer::consume(qint64 bytes) {
    if (!limited())
        return;
    // Sending more than the tokens held leaves a debt that later refills repay.
    tokens -= double(bytes);
    lastWaiting = std::max<qint64>(0, lastWaiting - bytes);
}

}  // namespace phonesim
