// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pty_pair.h"

#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    char path[256] = {};
    // openpty puts the terminal side's device name in `path`, which becomes `name` and is handed
    // out by programSide().
    if (openpty(&master, &slave, path, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    termios raw{};
    tcgetattr(slave, &raw);
    // Terminal attributes belong to the line itself, so raw mode set on the slave holds for bytes
    // passing in either direction.
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    name = QString::fromLocal8Bit(path);
}

PtyPair::~PtyPair() {
    closePeer();
    if (slave >= 0)
        ::close(slave);
}

void PtyPair::closePeer() {
    if (master >= 0)
        ::close(master);
    // Marking it closed keeps the destructor from closing the descriptor a second time.
    master = -1;
}
