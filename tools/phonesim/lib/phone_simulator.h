// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

#include "byte_log.h"
#include "fault_plan.h"
#include "simulator_options.h"
#include "sms_store.h"

// The simulated phone as a library: start it, open its devices like a real
// phone's serial ports, arm faults, look at its files and messages, stop it.
// The phone runs in a thread of its own, so a client's event loop, nested
// loops or blocking waits never hold it up.
namespace phonesim {

class PhoneSimulator {
public:
    PhoneSimulator();
    ~PhoneSimulator();  // stops the phone
    PhoneSimulator(const PhoneSimulator&) = delete;
    PhoneSimulator& operator=(const PhoneSimulator&) = delete;

    bool start(const SimulatorOptions& options, QString* error = nullptr);
    void stop();
    bool running() const;

    // The names a client opens (a pseudo-terminal's /dev/pts/N, or the
    // served device); empty for a line that is not there.
    QString mainDevice() const;
    QString installerDevice() const;
    // The host folder that holds "mmc", "user" and the installer's folders.
    QString rootFolder() const;

    FaultPlan& faults(Line line = Line::Main);
    // Puts bytes on a line at once, as noise would.
    void inject(Line line, const QByteArray& bytes);

    QList<SmsMessage> smsMessages() const;
    // Attributes an attributes request gave the entry ("/mmc/x.tmp").
    QByteArray attributes(const QString& phonePath) const;
    int installerRestarts() const;
    // The installer line takes "go offline" and then stays silent.
    void setInstallerSilentAfterGoOffline(bool silent);
    ByteLog& log();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace phonesim
