// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

// A progress line on standard error, redrawn in place, only when standard
// error is a terminal: a script that collects it gets no carriage returns.
class TerminalProgress {
public:
    TerminalProgress();
    explicit TerminalProgress(bool drawn);
    ~TerminalProgress();

    // "label  42%  120 KiB of 286 KiB"; `total` 0 shows the bytes alone.
    void show(const QString& label, qint64 done, qint64 total);
    // Ends the progress line (if one was drawn).
    void finish();

    // The line as show() draws it, without the carriage return.
    static QString Line(const QString& label, qint64 done, qint64 total);

private:
    bool drawn;
    QString lastLine;
    QElapsedTimer sinceDraw;
};
