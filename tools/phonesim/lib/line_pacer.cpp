#include "line_pacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace phonesim {

LinePacer::LinePacer(int baud) : bytesPerSecond(baud > 0 ? baud / 10.0 : 0) {
    capacity = std::max(1.0, std::floor(bytesPerSecond * 0.002));
    tokens = capacity;
}

void LinePacer::refill(Clock::time_point now) {
    if (!started) {
        started = true;
        last = now;
        return;
    }
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    tokens = std::min(capacity, tokens + seconds * bytesPerSecond);
}

qint64 LinePacer::allowance(Clock::time_point now) {
    if (!limited())
        return std::numeric_limits<qint64>::max();
    refill(now);
    return qint64(std::floor(tokens));
}

void LinePacer::consume(qint64 bytes) {
    if (limited())
        tokens -= double(bytes);
}

Clock::time_point LinePacer::nextByte(Clock::time_point now) {
    if (!limited())
        return now;
    refill(now);
    if (tokens >= 1)
        return now;
    const double wait = (1 - tokens) / bytesPerSecond;
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait)) +
           std::chrono::microseconds(1);
}

}  // namespace phonesim
