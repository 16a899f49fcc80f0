// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// A pseudo-terminal pair for tests: the program opens the terminal side by
// its device name ("/dev/pts/N") as it would open a real serial port; the
// test plays the phone on the other side through peerFd(). Both sides are in
// raw mode, so every byte value passes unchanged.
class PtyPair {
public:
    PtyPair();  // throws std::runtime_error when no pseudo-terminal is to be had
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    QString programSide() const { return name; }
    int peerFd() const { return master; }

    // Closes the phone's side, as if the cable were pulled.
    void closePeer();

private:
    int master = -1;
    // Held open so the pair stays usable while the program closes and
    // reopens its side.
    int slave = -1;
    QString name;
};
