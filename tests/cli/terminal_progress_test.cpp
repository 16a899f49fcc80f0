// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line on a terminal: drawn in place, and ended before any
// message so that the two never share a line; nothing at all on a pipe.
#include "cli/lib/terminal_output.h"
#include "cli/lib/terminal_progress.h"
#include "support/pty_pair.h"

#include <QByteArray>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Standard error goes to `fd` while the object lives.
class StandardErrorTo {
public:
    // dup must copy the original standard error before dup2 replaces it, because the destructor
    // restores from that copy and then closes it; `fd` itself is left open for the caller to
    // close.
    explicit StandardErrorTo(int fd) : saved(::dup(STDERR_FILENO)) { ::dup2(fd, STDERR_FILENO); }
    ~StandardErrorTo() {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }

private:
    int saved;
};

// The descriptor is switched to non-blocking so that the loop ends when read finds nothing queued
// (returning -1) instead of waiting; it also ends on end of file, as on a pipe whose write end is
// closed.
QByteArray readAvailable(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray bytes;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, count);
    return bytes;
}

// 1024 of 4096 bytes is drawn as "25%  1 KiB of 4 KiB" after a carriage return, which puts the
// line back at its start. The message first ends that line with a line feed, gets its inner line
// break turned into a space and the "telvorin: " prefix. The second finish writes nothing, so the
// output has only one final line end.
TEST(TerminalProgress, MessagesEndTheProgressLineOnATerminal) {
    PtyPair pty;
    // O_NOCTTY keeps the opened pseudo-terminal from becoming the test process's controlling
    // terminal.
    const int terminal = ::open(pty.programSide().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    {
        StandardErrorTo redirected(terminal);
        ASSERT_TRUE(StandardErrorIsTerminal());
        TerminalProgress progress;
        progress.show(QStringLiteral("Getting a.jpg"), 1024, 4096);
        PrintMessage(QStringLiteral("the phone\nrefused"));
        progress.show(QStringLiteral("Getting a.jpg"), 4096, 4096);
        progress.finish();
        progress.finish();
    }
    ::close(terminal);
    // Everything written to the program side arrives on the peer side, read only after the
    // terminal descriptor and the redirection are both gone.
    EXPECT_EQ(readAvailable(pty.peerFd()),
              QByteArray("\rGetting a.jpg  25%  1 KiB of 4 KiB\n"
                         "telvorin: the phone refused\n"
                         "\rGetting a.jpg  100%  4 KiB of 4 KiB\n"));
}

// On a pipe, show and finish write nothing at all; only the message line reaches the reader.
TEST(TerminalProgress, NothingIsDrawnWhenStandardErrorIsNoTerminal) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    {
        StandardErrorTo redirected(pipeEnds[1]);
        ASSERT_FALSE(StandardErrorIsTerminal());
        TerminalProgress progress;
        progress.show(QStringLiteral("Getting a.jpg"), 1024, 4096);
        progress.finish();
        PrintMessage(QStringLiteral("done"));
    }
    ::close(pipeEnds[1]);
    EXPECT_EQ(readAvailable(pipeEnds[0]), QByteArray("telvorin: done\n"));
    ::close(pipeEnds[0]);
}

}  // namespace
