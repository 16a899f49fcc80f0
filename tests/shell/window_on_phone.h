// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A main window talking to the simulated phone at one of the line settings.
#include "phonesim/lib/phone_simulator.h"
#include "shell/lib/command_line.h"
#include "support/line_settings.h"

#include <gtest/gtest.h>

// Starts `phone` with `options` at `setting` and returns the start options of
// a main window (English texts) on its main line. A phone that does not start
// fails the test.
inline StartOptions StartPhoneForWindow(phonesim::PhoneSimulator& phone, phonesim::SimulatorOptions options,
                                        const LineSetting& setting) {
    options.baud = setting.baud;
    options.echoOff = setting.echoOff;
    QString error;
    if (!phone.start(options, &error))
        ADD_FAILURE() << "the simulated phone did not start: " << error.toStdString();
    StartOptions start;
    start.port = phone.mainDevice();
    start.speed = setting.baud ? setting.baud : 115200;
    start.lang = QStringLiteral("EN");
    return start;
}
