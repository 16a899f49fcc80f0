// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone_simulator.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "demo_tree.h"
#include "installer_line.h"
#include "line_endpoint.h"
#include "main_line.h"
#include "phone_storage.h"
#include "pseudo_terminal.h"
#include "sms_defaults.h"

namespace phonesim {

namespace {

// The loop looks around at least this often, so that faults armed or lifted
// from another thread take effect without a wake-up of their own.
constexpr auto LongestSleep = std::chrono::milliseconds(50);

// Writes the message only when the caller passed a place for it. It always returns false, so
// callers can write `return fail(...)`.
bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

}  // namespace

// Holds everything the phone thread uses. The client thread and the phone thread share `injected`
// under `injectMutex`, the atomic `stopping` flag and the wake pipe. The two FaultPlans are passed
// by reference to the lines and endpoints, so they live as long as Impl.
struct PhoneSimulator::Impl {
    SimulatorOptions options;
    std::unique_ptr<QTemporaryDir> demoFolder;
    QString root;
    std::unique_ptr<PhoneStorage> storage;
    std::unique_ptr<SmsStore> sms;
    FaultPlan mainFaults;
    FaultPlan installerFaults;
    ByteLog log;
    std::unique_ptr<MainLine> mainLine;
    std::unique_ptr<InstallerLine> installerLine;
    std::unique_ptr<LineEndpoint> mainEnd;
    std::unique_ptr<LineEndpoint> installerEnd;
    std::thread thread;
    std::atomic<bool> stopping{false};
    // Wake pipe: the loop polls the read end [0], and `stop` and `inject` write to [1]. Both are
    // -1 while no pipe is open.
    int wake[2] = {-1, -1};
    QMutex injectMutex;
    QList<QPair<Line, QByteArray>> injected;

    bool prepareRoot(QString* error);
    std::unique_ptr<LineEndpoint> openLine(Line which, const QString& devicePath, const QString& link,
                                           FaultPlan& faults, LineProtocol& protocol, QString* error);
    void run();
    void release();
};

// An empty root option means a fresh temporary folder filled with the demo tree. `demoFolder` owns
// that folder, so resetting it removes the folder. Otherwise the given folder is made if needed
// and given its system folders.
bool PhoneSimulator::Impl::prepareRoot(QString* error) {
    if (options.root.isEmpty()) {
        demoFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/phonesim-XXXXXX"));
        if (!demoFolder->isValid())
            return fail(error, QStringLiteral("cannot make a temporary folder for the demo phone"));
        root = demoFolder->path();
        return buildDemoTree(root, error);
    }
    root = QDir(options.root).absolutePath();
    if (!QDir().mkpath(root) || !QFileInfo(root).isDir())
        return fail(error, QStringLiteral("%1 is not a folder that can be used").arg(root));
    ensureSystemFolders(root);
    return true;
}

// An empty device path opens a new pseudo-terminal. The endpoint is made before the link, so a
// failed `makeLink` destroys the endpoint on return and closes the device with it.
std::unique_ptr<LineEndpoint> PhoneSimulator::Impl::openLine(Line which, const QString& devicePath,
                                                             const QString& link, FaultPlan& faults,
                                                             LineProtocol& protocol, QString* error) {
    QString why;
    const std::optional<Device> device = devicePath.isEmpty() ? openPseudoTerminal(&why) : openDevice(devicePath, &why);
    if (!device) {
        fail(error, why);
        return nullptr;
    }
    auto end = std::make_unique<LineEndpoint>(which, *device, link, options.baud, faults, log, protocol);
    if (!link.isEmpty() && !makeLink(device->name, link, &why)) {
        fail(error, why);
        return nullptr;
    }
    return end;
}

// Each pass revives restored endpoints and sends replies that are due. It then waits in `ppoll`
// until the earliest endpoint deadline, at most `LongestSleep`. After waking, it empties the wake
// pipe, delivers injected bytes, then reads and writes.
void PhoneSimulator::Impl::run() {
    while (!stopping.load()) {
        const Clock::time_point now = Clock::now();
        // A missing installer line keeps its pollfd at fd -1, which `ppoll` ignores, and is
        // skipped again after the wait.
        LineEndpoint* ends[2] = {mainEnd.get(), installerEnd.get()};
        pollfd fds[3] = {{wake[0], POLLIN, 0}, {-1, 0, 0}, {-1, 0, 0}};
        Clock::time_point wakeAt = now + LongestSleep;
        for (int i = 0; i < 2; ++i) {
            if (!ends[i])
                continue;
            ends[i]->reviveIfRestored();
            ends[i]->writable(now);  // replies whose time has come
            fds[i + 1] = {ends[i]->fd(), ends[i]->events(now), 0};
            wakeAt = std::min(wakeAt, ends[i]->deadline(now));
        }
        // A deadline already past gives a zero wait. For example, a wait of 1.25 s splits into 1 s
        // and 250000000 ns for the timespec.
        const auto wait = std::max(Clock::duration::zero(), wakeAt - now);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        const timespec timeout{time_t(seconds.count()),
                               long(std::chrono::duration_cast<std::chrono::nanoseconds>(wait - seconds).count())};
        // A failed `ppoll` (an interrupting signal, say) starts the pass over without touching the
        // lines.
        if (ppoll(fds, 3, &timeout, nullptr) < 0)
            continue;
        if (fds[0].revents & POLLIN) {
            // The pipe is non-blocking, so this reads until it is empty. Otherwise leftover wake
            // bytes would make every later `ppoll` return at once.
            char drain[64];
            while (::read(wake[0], drain, sizeof drain) > 0) {
            }
        }
        {
            // Injected bytes are handed over and cleared under the lock. Bytes for a line that is
            // not open are dropped.
            QMutexLocker lock(&injectMutex);
            for (const auto& [which, bytes] : injected)
                if (LineEndpoint* end = which == Line::Main ? mainEnd.get() : installerEnd.get())
                    end->inject(bytes);
            injected.clear();
        }
        // The clock is read again after the wait, so reads and writes see the time of waking, not
        // the time before sleeping.
        const Clock::time_point after = Clock::now();
        for (int i = 0; i < 2; ++i) {
            if (!ends[i] || fds[i + 1].fd < 0)
                continue;
            if (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))
                ends[i]->readable(after);
            ends[i]->writable(after);
        }
    }
}

// The endpoints go first, then the lines that were handed to them as protocols, so no endpoint
// outlives the line it was given. `storage` and `sms` are kept, so they stay readable after a
// stop.
void PhoneSimulator::Impl::release() {
    mainEnd.reset();
    installerEnd.reset();
    mainLine.reset();
    installerLine.reset();
    // Setting -1 after closing lets `inject` see there is no pipe, and makes a second release
    // harmless.
    for (int& fd : wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

PhoneSimulator::PhoneSimulator() : d(std::make_unique<Impl>()) {}

PhoneSimulator::~PhoneSimulator() {
    stop();
}

// Each failing step returns false with the reason in `error`. Failures after the lines are made go
// through `release`. Resetting `demoFolder` first removes the previous run's temporary folder.
bool PhoneSimulator::start(const SimulatorOptions& options, QString* error) {
    if (running())
        return fail(error, QStringLiteral("the phone is already running"));
    d->options = options;
    d->demoFolder.reset();
    if (!d->prepareRoot(error))
        return false;
    d->storage = std::make_unique<PhoneStorage>(d->root, options.mmc, options.user);
    // A given SMS file replaces the default messages entirely. If it cannot be loaded, the start
    // fails.
    QList<SmsMessage> messages = defaultMessages();
    if (!options.smsFile.isEmpty()) {
        QString why;
        const auto loaded = SmsStore::load(options.smsFile, &why);
        if (!loaded)
            return fail(error, why);
        messages = *loaded;
    }
    d->sms = std::make_unique<SmsStore>(messages);
    d->log.closeFile();
    if (!options.logFile.isEmpty() && !d->log.openFile(options.logFile, error))
        return false;

    // Both plans are cleared, but only the main line's plan is armed from the options. The
    // installer's plan starts empty and can be armed later through `faults`.
    FaultPlan& faults = d->mainFaults;
    faults.clear();
    d->installerFaults.clear();
    const FaultOptions& f = options.faults;
    faults.setSilent(f.silent);
    faults.setErrorOn(f.errorOn);
    faults.setCmsErrorOn(f.cmsErrorOn, f.cmsError);
    // Counts of 0 or less leave a fault off. The drop limits use >= 0 because 0 is a meaningful
    // limit.
    if (f.loseReply > 0)
        faults.loseReply(f.loseReply);
    if (f.truncateReply > 0)
        faults.truncateReply(f.truncateReply, f.truncateKeep);
    if (f.garbageReply > 0)
        faults.garbleReply(f.garbageReply, f.garbageCount);
    if (f.delayReply > 0)
        faults.delayReply(f.delayReply, Milliseconds(f.delayReplyMs));
    for (const FaultOptions::KindDelay& slow : f.delayKinds)
        faults.delayRequests(slow.kind, Milliseconds(slow.ms));
    for (const FaultOptions::Refusal& refusal : f.refusals)
        faults.refuseRequest(refusal.nth, refusal.code, refusal.kind);
    if (f.dropAfter >= 0)
        faults.dropAfter(f.dropAfter, f.dropHangUp);
    if (f.dropAfterReceived >= 0)
        faults.dropAfterReceived(f.dropAfterReceived, f.dropHangUp);

    MainLineSettings settings;
    settings.obex.ownPacketCap = options.maxPacket;
    settings.obex.listingChunk = options.listingChunk;
    // A negative reply gap is clamped to 0 ms.
    settings.replyGap = std::chrono::milliseconds(qMax(0, options.replyGapMs));
    settings.echo = !options.echoOff;
    d->mainLine = std::make_unique<MainLine>(*d->storage, *d->sms, faults, settings);
    d->installerLine = std::make_unique<InstallerLine>(*d->storage);

    d->mainEnd = d->openLine(Line::Main, options.mainDevice, options.mainLink, faults, *d->mainLine, error);
    if (!d->mainEnd) {
        d->release();
        return false;
    }
    if (options.installerLine) {
        d->installerEnd = d->openLine(Line::Installer, options.installerDevice, options.installerLink,
                                      d->installerFaults, *d->installerLine, error);
        if (!d->installerEnd) {
            d->release();
            return false;
        }
    }
    // The pipe is non-blocking so the drain loop ends and writes from `stop` and `inject` never
    // block. Close-on-exec keeps it out of child processes.
    if (pipe2(d->wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        d->release();
        return fail(error, QStringLiteral("cannot make the wake-up pipe"));
    }
    // A previous `stop` left `stopping` true, so it must be cleared before the new thread starts
    // or the loop would end at once.
    d->stopping = false;
    d->thread = std::thread([this] { d->run(); });
    return true;
}

// Does nothing unless the thread runs. The wake byte makes `ppoll` return at once instead of after
// up to `LongestSleep`. The join comes before `release` because the loop uses the endpoints until
// it returns.
void PhoneSimulator::stop() {
    if (!d->thread.joinable())
        return;
    d->stopping = true;
    const char byte = 0;
    // The write result is ignored. If the pipe is full, a wake-up is already pending.
    [[maybe_unused]] const ssize_t written = ::write(d->wake[1], &byte, 1);
    d->thread.join();
    d->release();
}

bool PhoneSimulator::running() const {
    return d->thread.joinable();
}

QString PhoneSimulator::mainDevice() const {
    return d->mainEnd ? d->mainEnd->deviceName() : QString();
}

QString PhoneSimulator::installerDevice() const {
    return d->installerEnd ? d->installerEnd->deviceName() : QString();
}

QString PhoneSimulator::rootFolder() const {
    return d->root;
}

// These are the same objects the running lines use, so changes made from another thread show up on
// the loop's next pass.
FaultPlan& PhoneSimulator::faults(Line line) {
    return line == Line::Main ? d->mainFaults : d->installerFaults;
}

// The bytes are queued under the lock and delivered on the loop's next pass. The wake byte makes
// that pass start at once.
void PhoneSimulator::inject(Line line, const QByteArray& bytes) {
    {
        QMutexLocker lock(&d->injectMutex);
        d->injected.append({line, bytes});
    }
    if (d->wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(d->wake[1], &byte, 1);
    }
}

// Empty before the first start. After a stop, these still show the last run's state, because
// `release` keeps `storage` and `sms`.
QList<SmsMessage> PhoneSimulator::smsMessages() const {
    return d->sms ? d->sms->messages() : QList<SmsMessage>();
}

QByteArray PhoneSimulator::attributes(const QString& phonePath) const {
    return d->storage ? d->storage->attributes(phonePath) : QByteArray();
}

int PhoneSimulator::installerRestarts() const {
    return d->installerLine ? d->installerLine->restarts() : 0;
}

void PhoneSimulator::setInstallerSilentAfterGoOffline(bool silent) {
    if (d->installerLine)
        d->installerLine->setSilentAfterGoOffline(silent);
}

ByteLog& PhoneSimulator::log() {
    return d->log;
}

}  // namespace phonesim
