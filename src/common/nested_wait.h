// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <array>

// How a nested wait counts its limit: from its start, or from the last news
// (an answer that keeps coming in pieces is no silence).
enum class WaitLimit { FromStart, FromLastNews };

// Waits in a local event loop until `settled()` holds: receive events and
// timers run inside it, and nothing spins meanwhile. `settled` is looked at
// before the loop and again whenever one of `news` (pairs of a sender and
// its signal) is emitted; the wait gives up once `limitMs` have passed as
// `limit` counts them. The caller reads the outcome from its own state.
template <typename Settled, typename... News>
void WaitForNews(Settled settled, int limitMs, WaitLimit limit, const News&... news) {
    if (settled())
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto look = [&] {
        if (limit == WaitLimit::FromLastNews)
            timer.start(limitMs);
        if (settled())
            loop.quit();
    };
    const std::array<QMetaObject::Connection, sizeof...(News)> connections = {
        QObject::connect(news.first, news.second, &loop, look)...};
    timer.start(limitMs);
    loop.exec();
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
}
