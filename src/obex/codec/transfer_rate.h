// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <cstdint>

// The transfer rate and the time left, from the bytes moved and the time
// taken. Each sample is blended into the rate so far, so that the figures do
// not jump with every packet.
class TransferRate {
public:
    // `bytes` moved in total after `elapsedMs` since the start; the first
    // sample only sets where the measuring begins.
    void sample(std::int64_t bytes, std::int64_t elapsedMs);
    // Bytes per second; 0 until two samples are apart in time.
    double bytesPerSecond() const { return rate; }
    // Seconds until `total` bytes are moved at the current rate; -1 unknown.
    std::int64_t secondsLeft(std::int64_t total) const;
    // "12.3 KiB/s – 0:42" (rate and time left, in no language); empty while
    // the rate is unknown.
    QString text(std::int64_t total) const;

private:
    // Weight of a new sample: the rate follows a change within a few
    // seconds and smooths out single late packets.
    static constexpr double NewWeight = 0.3;
    // Samples closer than this are merged, so the rate is not measured over
    // a few milliseconds.
    static constexpr std::int64_t MinimumSpanMs = 250;

    bool started = false;
    double rate = 0;
    std::int64_t lastBytes = 0;
    std::int64_t lastMs = 0;
    std::int64_t bytesNow = 0;
};
