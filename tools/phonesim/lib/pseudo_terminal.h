// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// The device ends of the phone's lines: a new pseudo-terminal pair (the
// client opens its other end by name) or an existing serial device.
namespace phonesim {

struct Device {
    int fd = -1;      // the end the phone reads and writes, non-blocking
    int heldFd = -1;  // the client's end, kept open so the line never hangs up
    QString name;     // the name the client opens
    bool pseudoTerminal = false;
};

std::optional<Device> openPseudoTerminal(QString* error);
std::optional<Device> openDevice(const QString& path, QString* error);
void closeDevice(Device& device);

// A symbolic link at `linkPath` to `target`; an earlier link there is
// replaced, anything else is left alone and reported.
bool makeLink(const QString& target, const QString& linkPath, QString* error);
void removeLink(const QString& linkPath);

}  // namespace phonesim
