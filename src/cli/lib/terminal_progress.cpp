// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/terminal_progress.h"

#include "cli/lib/terminal_output.h"

namespace {

QString kib(qint64 bytes) { return QStringLiteral("%1 KiB").arg((bytes + 1023) / 1024); }

// Redrawing more often than this only costs time on a slow terminal.
constexpr qint64 redrawIntervalMs = 100;

}  // namespace

TerminalProgress::TerminalProgress() : TerminalProgress(StandardErrorIsTerminal()) {}

TerminalProgress::TerminalProgress(bool drawn) : drawn(drawn) {}

TerminalProgress::~TerminalProgress() { finish(); }

QString TerminalProgress::Line(const QString& label, qint64 done, qint64 total) {
    if (total <= 0)
        return QStringLiteral("%1  %2").arg(label, kib(done));
    const qint64 percent = qBound(qint64(0), done * 100 / total, qint64(100));
    return QStringLiteral("%1  %2%  %3 of %4").arg(label).arg(percent).arg(kib(done), kib(total));
}

void TerminalProgress::show(const QString& label, qint64 done, qint64 total) {
    if (!drawn)
        return;
    // A message printed since the last drawing has ended the line.
    if (!ProgressLineOpen())
        lastLine.clear();
    const bool complete = total > 0 && done >= total;
    if (!lastLine.isEmpty() && !complete && sinceDraw.isValid() && sinceDraw.elapsed() < redrawIntervalMs)
        return;
    const QString line = Line(label, done, total);
    if (line == lastLine)
        return;
    // Spaces over the rest of a longer previous line.
    const QString padding(qMax<qsizetype>(0, lastLine.size() - line.size()), QLatin1Char(' '));
    PrintProgressLine(line + padding);
    lastLine = line;
    sinceDraw.start();
}

void TerminalProgress::finish() {
    if (lastLine.isEmpty())
        return;
    lastLine.clear();
    EndProgressLine();
}
