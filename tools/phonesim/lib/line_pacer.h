#pragma once
#include <QtGlobal>

#include "line_protocol.h"

// Paces one direction of a line like a serial line of a given speed: ten
// bit times a byte (start, eight data, stop), so at most baud/10 bytes a
// second. A token bucket a couple of milliseconds deep lets bytes go in small
// bursts without ever beating the rate.
namespace phonesim {

class LinePacer {
public:
    explicit LinePacer(int baud = 0);

    bool limited() const { return bytesPerSecond > 0; }
    // Bytes that may pass now.
    qint64 allowance(Clock::time_point now);
    void consume(qint64 bytes);
    // When the next byte may pass (now if it already may).
    Clock::time_point nextByte(Clock::time_point now);

private:
    void refill(Clock::time_point now);

    double bytesPerSecond = 0;
    double capacity = 1;
    double tokens = 0;
    Clock::time_point last;
    bool started = false;
};

}  // namespace phonesim
