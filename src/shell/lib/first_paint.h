// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work that waits until the window has been shown and painted once, and the
// start-up benchmark's mark of that moment. Header only, so that the
// benchmark's minimal window uses the same mark without linking the
// program's libraries.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>

namespace first_paint {

// Waits for the first expose of the window; the paint that answers it runs
// inside the expose, so a zero timer started there fires after it.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QObject* parent, std::function<void()> then) : QObject(parent), then(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                then();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> then;
};

// VmHWM of /proc/self/status: the most memory the process has held, in kB.
inline long PeakKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline long long ClockNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace first_paint

// Runs `then` once the shown `window` has been painted for the first time.
// Work the user does not need to see the window is put here; calls made
// later run later.
inline void AfterFirstPaint(QWidget& window, std::function<void()> then) {
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(new first_paint::ExposeWatch(&window, std::move(then)));
}

// For the start-up benchmark: with TELVORIN_SHOWN_MARK set in the
// environment, the program writes "shown <monotonic ns> <cpu ns> <peak kB>"
// on its error output and quits: the time, and the processor time of all
// its threads, are those of the first paint; the peak memory is taken after
// the work waiting for that paint has run too. Call after the window's
// show().
inline void MarkWhenShown(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("TELVORIN_SHOWN_MARK"))
        return;
    AfterFirstPaint(window, [] {
        const long long paintedNs = first_paint::ClockNs(CLOCK_MONOTONIC);
        const long long cpuNs = first_paint::ClockNs(CLOCK_PROCESS_CPUTIME_ID);
        QTimer::singleShot(0, [paintedNs, cpuNs] {
            std::fprintf(stderr, "shown %lld %lld %ld\n", paintedNs, cpuNs, first_paint::PeakKib());
            std::fflush(stderr);
            QCoreApplication::quit();
        });
    });
}
