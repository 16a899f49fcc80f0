// SPDX-License-Identifier: GPL-3.0-or-later
// How fast bytes really cross the simulated phone's paced line, against the
// nominal baud/10 bytes a second. A ratio near 1 means the pacing neither
// loses speed nor beats the line; the bytes a read tell how the line hands
// them over.
#include <QByteArray>
#include <algorithm>
#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "phonesim/lib/phone_simulator.h"

namespace {

constexpr int Block = 8192;

void PacedLine(benchmark::State& state) {
    const int baud = int(state.range(0));
    phonesim::PhoneSimulator phone;
    phonesim::SimulatorOptions options;
    options.baud = baud;
    options.installerLine = false;
    QString error;
    if (!phone.start(options, &error)) {
        state.SkipWithError(error.toLocal8Bit().constData());
        return;
    }
    const int fd = ::open(phone.mainDevice().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    const QByteArray payload(Block, 'p');
    double seconds = 0;
    long reads = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        phone.inject(phonesim::Line::Main, payload);
        int received = 0;
        char buffer[4096];
        while (received < Block) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            received += int(n);
            ++reads;
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
    }
    ::close(fd);
    const double achieved = double(Block) * double(state.iterations()) / seconds;
    state.counters["nominal_Bps"] = baud / 10.0;
    state.counters["achieved_Bps"] = achieved;
    state.counters["ratio"] = achieved / (baud / 10.0);
    // A UART hands over its FIFO: 2 ms worth of bytes a read, not one or two.
    state.counters["bytes_per_read"] = double(Block) * double(state.iterations()) / double(std::max(1L, reads));
}

}  // namespace

BENCHMARK(PacedLine)->Arg(14400)->Arg(115200)->Arg(256000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
