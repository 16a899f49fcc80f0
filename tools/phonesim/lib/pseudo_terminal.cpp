// SPDX-License-Identifier: GPL-3.0-or-later
#include "pseudo_terminal.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace phonesim {

namespace {

// Reads errno at the moment of the call, so each caller builds its message before closing anything
// that could overwrite errno; the result reads "what: reason".
QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Raw bytes both ways: no echo, no line editing, no CR/LF translation. The
// client sets its own speed and modem lines later; the phone ignores both.
bool makeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    // CLOCAL makes the line ignore modem-control signals and CREAD keeps the receiver on, so reads
    // work without any carrier.
    settings.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

std::optional<Device> openPseudoTerminal(QString* error) {
    Device device;
    device.pseudoTerminal = true;
    // O_NOCTTY keeps the pair from becoming this process's controlling terminal, and O_NONBLOCK
    // gives the phone's end non-blocking reads and writes.
    device.fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (device.fd < 0) {
        *error = systemError("posix_openpt");
        return std::nullopt;
    }
    char name[128] = {};
    // POSIX needs grantpt and unlockpt before the other end can be opened; ptsname_r then writes
    // that end's path into the zeroed buffer.
    if (grantpt(device.fd) != 0 || unlockpt(device.fd) != 0 || ptsname_r(device.fd, name, sizeof name) != 0) {
        *error = systemError("pseudo-terminal set-up");
        closeDevice(device);
        return std::nullopt;
    }
    device.name = QString::fromLocal8Bit(name);
    // The client's end is opened and made raw here, before any client opens it by name, so its
    // settings are already in place.
    device.heldFd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (device.heldFd < 0 || !makeRaw(device.heldFd)) {
        *error = systemError(name);
        closeDevice(device);
        return std::nullopt;
    }
    return device;
}

std::optional<Device> openDevice(const QString& path, QString* error) {
    Device device;
    device.name = path;
    device.fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (device.fd < 0) {
        *error = systemError(QFile::encodeName(path).constData());
        return std::nullopt;
    }
    // Only terminals take termios settings; a plain file or pipe given as the device is served as
    // it is.
    if (isatty(device.fd))
        makeRaw(device.fd);
    return device;
}

void closeDevice(Device& device) {
    if (device.fd >= 0)
        ::close(device.fd);
    if (device.heldFd >= 0)
        ::close(device.heldFd);
    // Both fields go back to -1, so a second call closes nothing, and a Device left half-built by
    // a failed open is closed by the same call.
    device.fd = device.heldFd = -1;
}

bool makeLink(const QString& target, const QString& linkPath, QString* error) {
    const QFileInfo existing(linkPath);
    if (existing.exists() && !existing.isSymLink()) {
        *error = QStringLiteral("%1 exists and is not a link").arg(linkPath);
        return false;
    }
    // A new link under a temporary name, renamed over the old one: the path
    // never stops existing while the line is re-opened.
    const QByteArray fresh = QFile::encodeName(linkPath + QStringLiteral(".new"));
    ::unlink(fresh.constData());
    if (::symlink(QFile::encodeName(target).constData(), fresh.constData()) != 0 ||
        ::rename(fresh.constData(), QFile::encodeName(linkPath).constData()) != 0) {
        *error = systemError(QFile::encodeName(linkPath).constData());
        ::unlink(fresh.constData());
        return false;
    }
    return true;
}

void removeLink(const QString& linkPath) {
    if (!linkPath.isEmpty() && QFileInfo(linkPath).isSymLink())
        QFile::remove(linkPath);
}

}  // namespace phonesim
