#pragma once
// For the start-up benchmark: with TELVORIN_SHOWN_MARK set in the
// environment, the program writes "shown <monotonic ns> <peak kB>" on its
// error output once the window has been shown and painted the first time,
// and quits. Header only, so that the benchmark's minimal window can use the
// same mark without linking the program's libraries.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace shown_mark {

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

// Waits for the first expose of the window; the paint that answers it runs
// inside the expose, so a zero timer started there fires after it.
class ExposeWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "shown %lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                             PeakKib());
                std::fflush(stderr);
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

}  // namespace shown_mark

// Call after the window's show().
inline void MarkWhenShown(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("TELVORIN_SHOWN_MARK") || !window.windowHandle())
        return;
    window.windowHandle()->installEventFilter(new shown_mark::ExposeWatch(&window));
}
