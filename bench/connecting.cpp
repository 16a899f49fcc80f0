// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting as the connecting dialog does: the port-open attempts, then the
// whole OBEX set-up ("+++", the pause, "AT^SQWE=0", "AT^SQWE=3", CONNECT) and
// the top-level listing that proves the link, against the simulated phone,
// unpaced and at 115200 and 14400 Bd. Goal: under 0.3 s on an unpaced line.
#include "bench_phone.h"
#include "link/connector.h"
#include "link/headless_link_view.h"
#include "link/link_engine.h"
#include "phonesim/lib/phone_simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// The connecting dialog as the engine sees it: its close ends the wait.
struct WaitingDialog : ConnectDialogHandle {
    int result = 0;
    QEventLoop* loop = nullptr;
    void close(int r) override {
        result = r;
        if (loop)
            loop->quit();
    }
};

struct QuietSink : ListingSink {
    void listingComplete(const QByteArray&) override {}
    void memoryFiguresKnown(Obex::MemoryRoot, std::uint32_t, std::uint32_t) override {}
    void topLevelReached() override {}
    void memoryRootEntered(const QString&) override {}
};

void Connect(benchmark::State& state, int baud) {
    QTemporaryDir root;
    QDir().mkpath(root.filePath("mmc"));
    QDir().mkpath(root.filePath("user"));
    phonesim::PhoneSimulator phone;
    if (!StartBenchPhone(phone, root.path(), baud, state))
        return;
    LinkState link;
    HeadlessLinkView view;
    QuietSink sink;
    LinkEngine engine(link, view);
    engine.setListingSink(&sink);
    engine.port.Port = phone.mainDevice();
    engine.port.baudRate = BaudRateFromNumber(baud ? baud : 115200);

    for (auto _ : state) {
        engine.port.Close();
        WaitingDialog dialog;
        Connector connector(link, engine);
        QObject::connect(&connector, &Connector::finished, [&](int result) { dialog.close(result); });
        link.connectDialog = &dialog;
        QEventLoop loop;
        dialog.loop = &loop;
        QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
        const auto start = std::chrono::steady_clock::now();
        connector.start();
        loop.exec();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        connector.stop();
        link.connectDialog = nullptr;
        state.SetIterationTime(took);
        if (dialog.result != 1) {
            state.SkipWithError("connecting did not end with the top-level listing");
            return;
        }
        state.counters["connect_s"] = took;
    }
}

}  // namespace

BENCHMARK_CAPTURE(Connect, unpaced, 0)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Connect, at115200, 115200)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Connect, at14400, 14400)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
