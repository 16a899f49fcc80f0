// Listing a phone folder of 2,000 entries: the parse alone, and the whole
// listing at 115200 Bd against the simulated phone (session set-up, SETPATH
// walk, GET folder-listing and every continue), beside the line-rate ideal
// of the bytes that crossed the line at 11,520 bytes a second.
#include "link/link_engine.h"
#include "obex/codec/folder_listing.h"
#include "phonesim/lib/phone_simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int Entries = 2000;
constexpr double LineBytesPerSecond = 115200 / 10.0;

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

struct QuietView : LinkView {
    LinkTab visibleTab() const override { return LinkTab::Explorer; }
    void setStatusPanel(int, const QString&) override {}
    void setConnectCaption(const QString&) override {}
    void clearPhoneList() override {}
    void setPhoneNavigationEnabled(bool) override {}
    void setPhoneFavouritesEnabled(bool) override {}
    void focusComputerPane() override {}
    void resetPhoneKeyFlags() override {}
};

struct CountingSink : ListingSink {
    int rows = -1;
    void listingComplete(const QByteArray& document) override { rows = int(ParseFolderListing(document).size()); }
    void memorySizeReply(int, std::uint32_t) override {}
    void topLevelReached() override {}
    void memoryRootEntered(const QString&) override {}
};

void ListFolderAt115200(benchmark::State& state) {
    QTemporaryDir root;
    QDir().mkpath(root.filePath("mmc/Big"));
    QDir().mkpath(root.filePath("user"));
    for (int i = 0; i < Entries; ++i) {
        QFile file(root.filePath(QStringLiteral("mmc/Big/picture_%1.jpg").arg(i)));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    phonesim::SimulatorOptions options;
    options.root = root.path();
    options.baud = 115200;
    options.installerLine = false;
    phonesim::PhoneSimulator phone;
    QString error;
    if (!phone.start(options, &error)) {
        state.SkipWithError(error.toLocal8Bit().constData());
        return;
    }
    LinkState link;
    QuietView view;
    CountingSink sink;
    LinkEngine engine(link, view);
    engine.setListingSink(&sink);
    engine.port.Port = phone.mainDevice();
    engine.port.baudRate = BaudRate::br115200;
    engine.port.Open();

    double lineSeconds = 0;
    for (auto _ : state) {
        phone.log().clear();
        sink.rows = -1;
        link.moPath = QStringList{"mmc", "Big"};
        link.moDepth = 3;
        link.opStep = 1;
        link.linkReady = true;
        const auto start = std::chrono::steady_clock::now();
        engine.Timer.start();
        while (sink.rows < 0 && engine.port.Connected())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        if (sink.rows != Entries) {
            state.SkipWithError("the listing did not arrive whole");
            return;
        }
        const auto bytes = phone.log().joined(phonesim::Line::Main, phonesim::Direction::FromPhone).size() +
                           phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone).size();
        lineSeconds = double(bytes) / LineBytesPerSecond;
        state.counters["line_bytes"] = double(bytes);
        state.counters["ideal_s"] = lineSeconds;
        state.counters["measured_s"] = took;
        state.counters["ideal_ratio"] = lineSeconds / took;
    }
}

}  // namespace

BENCHMARK(ParseListing)->Unit(benchmark::kMillisecond);
BENCHMARK(ListFolderAt115200)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
