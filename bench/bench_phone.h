// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated phone as the benchmarks start it: the given folder as its
// memories, the main line paced at `baud`, no installer line.
#include "phonesim/lib/phone_simulator.h"

#include <benchmark/benchmark.h>

// Starts `phone`; on failure marks the benchmark skipped and returns false.
inline bool StartBenchPhone(phonesim::PhoneSimulator& phone, const QString& root, int baud,
                            benchmark::State& state) {
    phonesim::SimulatorOptions options;
    options.root = root;
    options.baud = baud;
    options.installerLine = false;
    QString error;
    if (phone.start(options, &error))
        return true;
    state.SkipWithError(error.toLocal8Bit().constData());
    return false;
}
