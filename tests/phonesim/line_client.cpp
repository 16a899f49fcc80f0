// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_client.h"

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

LineClient::LineClient(const QString& device) {
    // Non-blocking, so write() and fill() can wait through poll with a bound; O_NOCTTY keeps the
    // device from becoming the controlling terminal. On failure fd stays negative and isOpen()
    // reports false.
    fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    termios settings{};
    tcgetattr(fd, &settings);
    // Raw mode turns off echo, line editing and character translation, so bytes such as 0x7E and
    // 0x0D pass unchanged; the results of tcgetattr and tcsetattr are not checked.
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
}

LineClient::~LineClient() {
    if (fd >= 0)
        ::close(fd);
}

void LineClient::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            // A partial write goes on from where it stopped.
            done += n;
            continue;
        }
        // After a hang-up the write fails with EIO and poll reports POLLHUP
        // at once: the line is gone, and waiting again would spin for ever.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            lineGone = true;
            return;
        }
        // Waits up to 10 s for room; a timeout, hang-up or error ends the write with the remaining
        // bytes unsent and lineGone left as it was.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 10000) <= 0 || (p.revents & (POLLHUP | POLLERR)) != 0)
            return;
    }
}

// Reads at most one 8192-byte chunk per call; it returns false with no fd, a known hang-up, a
// timeout or a failed read.
bool LineClient::fill(int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (fd < 0 || lineGone || ::poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        // End of file or EIO marks the line gone, which stops the read loops in read() and
        // readUntil().
        lineGone = n == 0 || errno == EIO;
        return false;
    }
    pending.append(buffer, n);
    return true;
}

QByteArray LineClient::read(qsizetype count, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (pending.size() < count && !deadline.hasExpired() && !lineGone)
        fill(int(deadline.remainingTime()));
    // A short result is possible after the deadline; surplus bytes stay in pending for the next
    // call.
    const QByteArray out = pending.left(count);
    pending.remove(0, out.size());
    return out;
}

QByteArray LineClient::readUntil(const QByteArray& marker, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!pending.contains(marker) && !deadline.hasExpired() && !lineGone)
        fill(int(deadline.remainingTime()));
    const qsizetype at = pending.indexOf(marker);
    // With no marker the whole buffer is returned and emptied; bytes after the marker stay
    // pending.
    const qsizetype end = at < 0 ? pending.size() : at + marker.size();
    const QByteArray out = pending.left(end);
    pending.remove(0, end);
    return out;
}

QByteArray LineClient::obexResponse(int timeoutMs) {
    QByteArray head = read(3, timeoutMs);
    if (head.size() < 3)
        return head;
    // The big-endian length counts the whole packet including these three bytes, so 00 08 reads
    // five more; qMax keeps a length below 3 from asking for a negative count.
    const int length = (quint8(head[1]) << 8) | quint8(head[2]);
    return head + read(qMax(0, length - 3), timeoutMs);
}

QByteArray LineClient::frame(int timeoutMs) {
    // The first 0x7E ends the frame, since the installer escapes any 0x7E inside a frame.
    return readUntil(QByteArray(1, '\x7E'), timeoutMs);
}
