// SPDX-License-Identifier: GPL-3.0-or-later
// A nested wait ends when its condition holds, looked at on each piece of
// news, or at its limit: counted from its start, or from the last news.
#include "common/nested_wait.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(NestedWait, EndsWhenSettledOrAtTheLimitAsCounted) {
    // News every 20 ms, counted before the wait looks at them.
    QTimer news;
    news.setInterval(20);
    int seen = 0;
    QObject::connect(&news, &QTimer::timeout, [&] { ++seen; });
    news.start();
    const auto source = std::pair{&news, &QTimer::timeout};
    QElapsedTimer clock;

    // Steady news keeps a silence limit shorter than the wait from running
    // out.
    clock.start();
    WaitForNews([&] { return seen >= 40; }, 500, WaitLimit::FromLastNews, source);
    EXPECT_EQ(seen, 40);

    // A limit from the start ends the wait however much news comes. (Coarse
    // timers may fire a little early; the clock counts whole milliseconds.)
    seen = 0;
    clock.restart();
    WaitForNews([&] { return seen >= 100; }, 300, WaitLimit::FromStart, source);
    EXPECT_GE(clock.elapsed(), 270);
    EXPECT_LT(seen, 100);

    // With no news at all a silence limit runs out as well.
    news.stop();
    clock.restart();
    WaitForNews([] { return false; }, 100, WaitLimit::FromLastNews, source);
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_LT(clock.elapsed(), 5000);

    // A wait already settled runs no loop.
    clock.restart();
    WaitForNews([] { return true; }, 5000, WaitLimit::FromStart, source);
    EXPECT_LT(clock.elapsed(), 1000);
}
