// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

#include "line_protocol.h"

// Paces one direction of a line like a serial line of a given speed: ten
// bit times a byte (start, eight data, stop), so at most baud/10 bytes a
// second. A UART hands over what its FIFO holds, not a byte at a time, so
// bytes go in bursts of up to 2 ms worth (23 bytes at 115200 Bd, 2 or 3 at
// 14400 Bd): the slow line still trickles, and the fast one costs its reader
// a few hundred wake-ups a second instead of thousands.
//
// While bytes are waiting the line is busy and its time is never lost: a
// wake-up that comes late (a loaded machine) catches up at once. While
// nothing waits the line is idle, and no more than one burst builds up.
//
// `waiting` is the number of bytes ready to cross the line now.
namespace phonesim {

class LinePacer {
public:
    explicit LinePacer(int baud = 0);

    bool limited() const { return bytesPerSecond > 0; }
    // Bytes that may pass now: at most one burst.
    qint64 allowance(Clock::time_point now, qint64 waiting);
    // Whether the waiting bytes may start to pass now: a whole burst, or all
    // of them when fewer are waiting.
    bool ready(Clock::time_point now, qint64 waiting);
    // When they may (now if they already may).
    Clock::time_point readyAt(Clock::time_point now, qint64 waiting);
    void consume(qint64 bytes);

private:
    void refill(Clock::time_point now, qint64 waiting);
    double needed(qint64 waiting) const;

    double bytesPerSecond = 0;
    double burst = 1;       // 2 ms worth of bytes
    double busyDepth = 1;   // how far a busy line may catch up
    double tokens = 0;
    qint64 lastWaiting = 0;  // bytes waiting since the last look
    Clock::time_point last;
    bool started = false;
};

}  // namespace phonesim
