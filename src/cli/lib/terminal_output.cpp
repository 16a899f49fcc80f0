#include "cli/lib/terminal_output.h"

#include <cstdio>
#include <unistd.h>

namespace {

void write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

void PrintResult(const QString& line) { write(stdout, line + QLatin1Char('\n')); }

void PrintMessage(const QString& text) {
    QString line = text.simplified();
    write(stderr, QStringLiteral("telvorin: ") + line + QLatin1Char('\n'));
}

void PrintText(const QString& text, bool toStandardError) { write(toStandardError ? stderr : stdout, text); }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
