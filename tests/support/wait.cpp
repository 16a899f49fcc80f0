// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/wait.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    if (condition())
        return true;
    if (timeoutMs <= 0)
        return false;
    // The loop sleeps until something happens. The condition is looked at
    // each time the loop has handled its events and is about to sleep again;
    // a short timer wakes it now and then for conditions that another thread
    // changes (the simulated phone's log), which no event announces.
    QEventLoop loop;
    bool held = false;
    const auto look = [&] {
        if (!held && condition()) {
            held = true;
            loop.quit();
        }
    };
    QTimer nudge;
    nudge.setInterval(5);
    QObject::connect(&nudge, &QTimer::timeout, &loop, look);
    nudge.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, look);
    loop.exec();
    return held || condition();
}
