// SPDX-License-Identifier: GPL-3.0-or-later
// The pacer on a clock of its own: burst sizes, the line rate kept through
// late wake-ups, and no head start after an idle spell.
#include <QList>
#include <algorithm>
#include <gtest/gtest.h>

#include "phonesim/lib/line_pacer.h"

using phonesim::Clock;
using phonesim::LinePacer;

namespace {

struct Sent {
    QList<qint64> bursts;
    QList<qint64> perWake;  // bytes sent at each wake-up
    Clock::duration took{};
};

// Sends `total` bytes the way the phone's loop does: wait until the pacer is
// ready, take what it allows. Every `lateEvery`-th wake-up comes `late`
// after its time, as on a loaded machine.
Sent send(LinePacer& pacer, Clock::time_point start, qint64 total, int lateEvery = 0,
          Clock::duration late = {}) {
    Sent sent;
    Clock::time_point now = start;
    qint64 left = total;
    for (int wake = 1; left > 0 && wake < 1000000; ++wake) {
        now = pacer.readyAt(now, left);
        if (lateEvery > 0 && wake % lateEvery == 0)
            now += late;
        qint64 thisWake = 0;
        while (left > 0 && pacer.ready(now, left)) {
            const qint64 n = std::min(pacer.allowance(now, left), left);
            pacer.consume(n);
            left -= n;
            thisWake += n;
            sent.bursts.append(n);
        }
        sent.perWake.append(thisWake);
    }
    sent.took = now - start;
    return sent;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

TEST(LinePacer, BurstsOfTwoMillisecondsAtTheLineRate) {
    const struct {
        int baud;
        qint64 smallest, largest;
    } lines[] = {{115200, 23, 24}, {14400, 2, 3}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.baud);
        LinePacer pacer(line.baud);
        const qint64 total = line.baud / 10;  // one second's worth
        const Sent sent = send(pacer, Clock::time_point() + std::chrono::hours(1), total);
        // The first burst and the last remainder aside, every burst is 2 ms worth.
        for (qsizetype i = 1; i + 1 < sent.bursts.size(); ++i) {
            ASSERT_GE(sent.bursts[i], line.smallest) << i;
            ASSERT_LE(sent.bursts[i], line.largest) << i;
        }
        EXPECT_NEAR(seconds(sent.took), 1.0, 0.003);
    }
}

TEST(LinePacer, LateWakeUpsLoseNoLineTime) {
    LinePacer pacer(14400);
    // Every tenth wake-up 30 ms late: the line still takes one second for a
    // second's worth, catching up in one go after each late wake-up.
    const Sent sent = send(pacer, Clock::time_point() + std::chrono::hours(1), 1440, 10, std::chrono::milliseconds(30));
    EXPECT_NEAR(seconds(sent.took), 1.0, 0.035);
    EXPECT_GE(*std::max_element(sent.perWake.begin(), sent.perWake.end()), 40);
    EXPECT_LE(*std::max_element(sent.bursts.begin(), sent.bursts.end()), 3);
}

TEST(LinePacer, AnIdleLineGivesNoMoreThanOneBurstAhead) {
    LinePacer pacer(115200);
    const Clock::time_point start = Clock::time_point() + std::chrono::hours(1);
    send(pacer, start, 100);
    // A second of silence, then a long reply: one burst at once, then the rate.
    const Clock::time_point later = start + std::chrono::seconds(1);
    EXPECT_TRUE(pacer.ready(later, 5000));
    EXPECT_LE(pacer.allowance(later, 5000), 24);
    const Sent sent = send(pacer, later, 11520);
    EXPECT_GE(seconds(sent.took), 0.997);
    EXPECT_FALSE(LinePacer(0).limited());
}
