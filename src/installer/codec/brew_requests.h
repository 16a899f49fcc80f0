// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

// The requests of the installer line, unframed. Numbers are little-endian,
// except the name length, which goes high byte first.

// Write blocks carry at most this many file bytes.
constexpr int BrewBlockSize = 256;

// 59 00, the path length, the path, 00.
QByteArray MakeFolderRequest(const QByteArray& path);
// 29 01 00: the phone leaves its file mode and answers with 29 ...
QByteArray GoOfflineRequest();
// 29 02 00: the phone restarts and answers nothing.
QByteArray RestartRequest();
// 59 05 sequence more length data.
QByteArray WriteNextRequest(int sequence, bool more, const QByteArray& block);

// One file written to the phone block by block, each block after the
// phone accepted the one before. The first block names the file and carries
// up to 256 bytes; the continuation blocks follow with sequence numbers 1 to
// 255 and round again to 1. "More" says that 256 or more bytes remained
// before the block; after a block that said so an empty closing block says
// "no more", so the phone always sees the file end.
class BrewUpload {
public:
    // `name`: the phone's folder and the file name, without its 00.
    // `data` must not be empty.
    BrewUpload(const QByteArray& name, const QByteArray& data);

    // The first request, or the next continuation block; valid while not
    // finished().
    QByteArray nextRequest();
    // The block that says "no more" has been handed out.
    bool finished() const { return closed; }

    qint64 size() const { return total; }
    // Bytes sent, as the progress bar shows them: the first block does not
    // count until the second is sent.
    qint64 position() const { return started && blocksSent > 1 ? total - remaining.size() : 0; }
    int sequence() const { return blockSeq; }

private:
    QByteArray firstRequest();

    QByteArray name;
    QByteArray remaining;
    qint64 total = 0;
    int blockSeq = 0;
    int blocksSent = 0;
    bool started = false;
    bool closed = false;
};
