// SPDX-License-Identifier: GPL-3.0-or-later
// A 256 KiB file downloaded from and uploaded to the simulated phone at
// 115200 Bd, each through a whole transfer dialog (OBEX set-up, folder walk,
// data phase), against the time the line itself needs for the bytes that
// crossed it. The upload's ideal also counts the pause the protocol keeps
// after its last block, before the attributes.
#include "common/prompt.h"
#include "link/headless_link_view.h"
#include "link/link_engine.h"
#include "obex/phone_transfers.h"
#include "obex/transfer_engine.h"
#include "bench_phone.h"
#include "phonesim/lib/phone_simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr qint64 FileSize = 256 * 1024;
constexpr int Baud = 115200;
constexpr double LineBytesPerSecond = Baud / 10.0;
constexpr double PauseBeforeAttributesSeconds = 3.5;

// Each transfer is reported as taking place on a live link, is run straight through to its end,
// and leaves out the listing after an upload, so the measured time holds only the transfer.
struct Host : TransferHost {
    QString folder;
    bool linkOnline() const override { return true; }
    bool listAfterUpload() const override { return false; }
    int runTransfer(TransferEngine& engine) override { return engine.runToEnd(); }
};

// The i*131 term alone would repeat every 256 bytes; adding i/4093 shifts the pattern by one every
// 4093 bytes. Both the source and the check regenerate the same bytes from this.
QByteArray contents() {
    QByteArray bytes(FileSize, '\0');
    for (qint64 i = 0; i < FileSize; ++i)
        bytes[i] = char((i * 131 + i / 4093) & 0xFF);
    return bytes;
}

void Transfer(benchmark::State& state, bool upload) {
    QTemporaryDir phoneRoot;
    QTemporaryDir computer;
    QDir().mkpath(phoneRoot.filePath("mmc/Bench"));
    QDir().mkpath(phoneRoot.filePath("user"));
    // An upload reads from the computer folder and a download reads from the phone's mmc/Bench, so
    // the copy is expected on the other side.
    const QString source = upload ? computer.filePath("file.bin") : phoneRoot.filePath("mmc/Bench/file.bin");
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(contents());
    file.close();

    phonesim::PhoneSimulator phone;
    if (!StartBenchPhone(phone, phoneRoot.path(), Baud, state))
        return;
    LinkState link;
    HeadlessLinkView view;
    LinkEngine engine(link, view);
    engine.pauseSteps();
    engine.port.Port = phone.mainDevice();
    engine.port.baudRate = BaudRateFromNumber(Baud);
    Host host;
    host.folder = computer.path() + "/";
    PhoneTransfers transfers(link, engine, host);
    // Points the phone-side folder at mmc/Bench, where the file is written or expected.
    link.moPath = QStringList{"mmc", "Bench"};

    for (auto _ : state) {
        // Cleared each iteration so that the byte count below covers only this transfer.
        phone.log().clear();
        const auto start = std::chrono::steady_clock::now();
        // A failed transfer surfaces as an exception, which skips the benchmark and ends it.
        try {
            if (upload) {
                transfers.NahratSoubor({QStringLiteral("file.bin"), host.folder});
            } else {
                transfers.DownloadToPC({QStringLiteral("file.bin"), host.folder, {}});
            }
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            return;
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        // The copy must match the regenerated bytes exactly; otherwise the timing would not
        // describe a real transfer.
        QFile copy(upload ? phoneRoot.filePath("mmc/Bench/file.bin") : computer.filePath("file.bin"));
        if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != contents()) {
            state.SkipWithError("the copy is not the file");
            return;
        }
        const auto bytes = phone.log().joined(phonesim::Line::Main, phonesim::Direction::FromPhone).size() +
                           phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone).size();
        // Each byte counts as 10 bit times, giving 11520 bytes a second. The file's 262144 bytes
        // alone need about 22.8 s, and an upload adds 3.5 s.
        const double ideal = double(bytes) / LineBytesPerSecond + (upload ? PauseBeforeAttributesSeconds : 0.0);
        state.counters["line_bytes"] = double(bytes);
        state.counters["ideal_s"] = ideal;
        state.counters["measured_s"] = took;
        // A ratio near 1 means the transfer ran as fast as the line allows; lower values show time
        // spent beyond the line's own.
        state.counters["ideal_ratio"] = ideal / took;
    }
}

}  // namespace

// With manual time, the reported time is the wall time given to SetIterationTime. Two iterations
// are run because each one takes tens of seconds.
BENCHMARK_CAPTURE(Transfer, download_256KiB_at115200, false)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transfer, upload_256KiB_at115200, true)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The Qt application object exists before any benchmark runs, so the Qt objects the transfers
    // use have one.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
