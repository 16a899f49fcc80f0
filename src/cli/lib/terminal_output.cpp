// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/terminal_output.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Set by PrintProgressLine and cleared by EndProgressLine; every other print function ends the
// open line first, so its text starts on a fresh line.
bool progressLineOpen = false;

void write(std::FILE* stream, const QString& text) {
    // Encoded in the system's local encoding, as the terminal expects.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed after each write, so that text on standard output and standard error appears in the
    // order it was written.
    std::fflush(stream);
}

}  // namespace

void PrintResult(const QString& line) {
    EndProgressLine();
    write(stdout, line + QLatin1Char('\n'));
}

void PrintMessage(const QString& text) {
    EndProgressLine();
    write(stderr, QStringLiteral("telvorin: ") + text.simplified() + QLatin1Char('\n'));
}

void PrintText(const QString& text, bool toStandardError) {
    EndProgressLine();
    write(toStandardError ? stderr : stdout, text);
}

void PrintProgressLine(const QString& line) {
    // The carriage return moves back to the start of the line, so the new text draws over the old;
    // with no line break the line stays open.
    write(stderr, QLatin1Char('\r') + line);
    progressLineOpen = true;
}

void EndProgressLine() {
    if (!progressLineOpen)
        return;
    progressLineOpen = false;
    write(stderr, QStringLiteral("\n"));
}

bool ProgressLineOpen() { return progressLineOpen; }

// isatty returns 1 only for a terminal, and 0 for a pipe or a file.
bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
