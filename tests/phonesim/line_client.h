// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

// The client's end of one of the phone's lines, opened the plain POSIX way
// in raw mode; reads wait for what must come, with a generous bound.
class LineClient {
public:
    explicit LineClient(const QString& device);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool isOpen() const { return fd >= 0; }
    // The far end went away (the phone hung up the line).
    bool hungUp() const { return lineGone; }
    void write(const QByteArray& bytes);
    // Exactly `count` bytes, or what came before the bound.
    QByteArray read(qsizetype count, int timeoutMs = 10000);
    // Everything up to and including `marker`.
    QByteArray readUntil(const QByteArray& marker, int timeoutMs = 10000);
    // One OBEX response: code, length, the rest the length tells.
    QByteArray obexResponse(int timeoutMs = 10000);
    // One installer frame, up to its closing 0x7E.
    QByteArray frame(int timeoutMs = 10000);

private:
    bool fill(int timeoutMs);  // waits for more bytes into `pending`

    int fd = -1;
    bool lineGone = false;
    QByteArray pending;
};
