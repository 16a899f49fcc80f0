// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/cli_context.h"

#include "link/serial_channel.h"

void CliContext::applyTo(SerialChannel& channel) const {
    channel.Port = portName;
    // The numeric speed, e.g. 115200, is converted to the channel's own baud rate value by
    // BaudRateFromNumber.
    channel.baudRate = BaudRateFromNumber(speed);
}
