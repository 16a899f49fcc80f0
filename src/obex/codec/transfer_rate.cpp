// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/transfer_rate.h"

void TransferRate::sample(std::int64_t bytes, std::int64_t elapsedMs) {
    bytesNow = bytes;
    if (!started) {
        // The first sample is where the measuring starts: the time before
        // it (the set-up) and the bytes counted at once (an upload's first
        // block, counted when sent) are no part of the rate.
        started = true;
        lastBytes = bytes;
        lastMs = elapsedMs;
        return;
    }
    const std::int64_t span = elapsedMs - lastMs;
    if (span < MinimumSpanMs)
        return;
    const double now = double(bytes - lastBytes) * 1000.0 / double(span);
    rate = rate == 0 ? now : rate + NewWeight * (now - rate);
    lastBytes = bytes;
    lastMs = elapsedMs;
}

std::int64_t TransferRate::secondsLeft(std::int64_t total) const {
    if (rate <= 0)
        return -1;
    const std::int64_t left = total > bytesNow ? total - bytesNow : 0;
    return std::int64_t(double(left) / rate + 0.5);
}

QString TransferRate::text(std::int64_t total) const {
    if (rate <= 0)
        return {};
    const std::int64_t seconds = secondsLeft(total);
    return QStringLiteral("%1 KiB/s – %2:%3")
        .arg(rate / 1024.0, 0, 'f', 1)
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
