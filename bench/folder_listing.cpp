// SPDX-License-Identifier: GPL-3.0-or-later
// Listing a phone folder of 2,000 entries: the parse alone, and the whole
// listing at 115200 and at 14400 Bd against the simulated phone (session
// set-up, SETPATH walk, GET folder-listing and every continue), beside the
// line-rate ideal of the bytes that crossed the line at baud/10 bytes a
// second, with the CPU the program's own thread spent meanwhile.
#include "link/headless_link_view.h"
#include "link/link_engine.h"
#include "obex/codec/folder_listing.h"
#include "bench_phone.h"
#include "phonesim/lib/phone_simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <unistd.h>

namespace {

constexpr int Entries = 2000;

// CPU seconds (user and system) from a /proc stat file: the fields after the
// command name, which is in parentheses and may hold spaces.
double cpuSeconds(const char* statFile) {
    QFile file(QString::fromLatin1(statFile));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    // utime and stime are fields 14 and 15 of the file, 12 and 13 after the name.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

struct CpuClock {
    double own = cpuSeconds("/proc/thread-self/stat");      // the program's thread
    double process = cpuSeconds("/proc/self/stat");         // with the phone's thread
};

QByteArray listingDocument() {
    QByteArray doc =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
        "<folder-listing version=\"1.0\">\n";
    for (int i = 0; i < Entries; ++i)
        doc += "<file name=\"picture_" + QByteArray::number(i) + ".jpg\" size=\"" + QByteArray::number(1000 + i) +
               "\" modified=\"20240131T120000Z\"/>\n";
    return doc + "</folder-listing>\n";
}

void ParseListing(benchmark::State& state) {
    const QByteArray doc = listingDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseFolderListing(doc));
    state.SetBytesProcessed(int64_t(state.iterations()) * doc.size());
}


struct CountingSink : ListingSink {
    int rows = -1;
    QEventLoop* waiting = nullptr;
    void listingComplete(const QByteArray& document) override {
        rows = int(ParseFolderListing(document).size());
        if (waiting)
            waiting->quit();
    }
    void memoryFiguresKnown(Obex::MemoryRoot, std::uint32_t, std::uint32_t) override {}
    void topLevelReached() override {}
    void memoryRootEntered(const QString&) override {}
};

void ListFolder(benchmark::State& state, int baud) {
    const double lineBytesPerSecond = baud / 10.0;
    QTemporaryDir root;
    QDir().mkpath(root.filePath("mmc/Big"));
    QDir().mkpath(root.filePath("user"));
    for (int i = 0; i < Entries; ++i) {
        QFile file(root.filePath(QStringLiteral("mmc/Big/picture_%1.jpg").arg(i)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    phonesim::PhoneSimulator phone;
    if (!StartBenchPhone(phone, root.path(), baud, state))
        return;
    LinkState link;
    HeadlessLinkView view;
    CountingSink sink;
    LinkEngine engine(link, view);
    engine.setListingSink(&sink);
    engine.port.Port = phone.mainDevice();
    engine.port.baudRate = BaudRateFromNumber(baud);
    engine.port.Open();

    for (auto _ : state) {
        phone.log().clear();
        sink.rows = -1;
        link.moPath = QStringList{"mmc", "Big"};
        link.opStep = 1;
        link.linkReady = true;
        // Waits in the event loop until the listing is complete, the line is
        // lost, or five times the line's own time has passed.
        QEventLoop loop;
        sink.waiting = &loop;
        QObject::connect(&engine.port, &SerialChannel::LineLost, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::chrono::seconds(int(5 * 150000 / lineBytesPerSecond) + 10), &loop, &QEventLoop::quit);
        const CpuClock cpuBefore;
        const auto start = std::chrono::steady_clock::now();
        engine.resumeSteps();
        loop.exec();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const CpuClock cpuAfter;
        sink.waiting = nullptr;
        state.SetIterationTime(took);
        if (sink.rows != Entries) {
            state.SkipWithError("the listing did not arrive whole");
            return;
        }
        const auto bytes = phone.log().joined(phonesim::Line::Main, phonesim::Direction::FromPhone).size() +
                           phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone).size();
        const double lineSeconds = double(bytes) / lineBytesPerSecond;
        state.counters["line_bytes"] = double(bytes);
        state.counters["ideal_s"] = lineSeconds;
        state.counters["measured_s"] = took;
        state.counters["ideal_ratio"] = lineSeconds / took;
        const double own = cpuAfter.own - cpuBefore.own;
        state.counters["own_thread_cpu_pct"] = 100 * own / took;
        state.counters["other_threads_cpu_pct"] = 100 * (cpuAfter.process - cpuBefore.process - own) / took;
    }
}

}  // namespace

BENCHMARK(ParseListing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListFolder, at115200, 115200)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// About 100 s a run: the line itself takes that long.
BENCHMARK_CAPTURE(ListFolder, at14400, 14400)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
