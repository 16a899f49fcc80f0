// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/demo_phone.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {
constexpr const char* ProgramName = "telvorin-phonesim";
// Starting the simulated phone takes a moment; a healthy one is ready well
// within this.
constexpr int StartTimeoutMs = 15000;
constexpr const char* DemoBaudVariable = "TELVORIN_DEMO_BAUD";
}  // namespace

DemoPhone::DemoPhone() { process.setProcessChannelMode(QProcess::ForwardedErrorChannel); }

DemoPhone::~DemoPhone() {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

QString DemoPhone::programPath() {
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(ProgramName);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QLatin1String(ProgramName));
}

QString DemoPhone::mainDevice() const { return folder.filePath(QStringLiteral("phone")); }

QString DemoPhone::installerDevice() const { return folder.filePath(QStringLiteral("installer")); }

bool DemoPhone::start(QString* error) {
    const QString program = programPath();
    if (program.isEmpty()) {
        *error = QStringLiteral("%1 was not found beside the program or on PATH").arg(QLatin1String(ProgramName));
        return false;
    }
    if (!folder.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + folder.errorString();
        return false;
    }
    process.setProgram(program);
    // Without a folder of its own the simulated phone serves a demo tree.
    QStringList arguments{QStringLiteral("--link"), mainDevice(), QStringLiteral("--install-link"),
                          installerDevice()};
    // A demo at the pace of a real line (tests and measurements set it).
    if (const QString baud = qEnvironmentVariable(DemoBaudVariable); !baud.isEmpty())
        arguments << QStringLiteral("--baud") << baud;
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // The simulated phone ends with the program however the program ends
    // (killed, or its terminal closed), not only through the destructor.
    const pid_t self = ::getpid();
    process.setChildProcessModifier([self] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != self)  // the program was gone before that
            ::_exit(1);
    });
#endif
    process.start();
    if (!process.waitForStarted()) {
        *error = process.errorString();
        return false;
    }
    // The phone publishes its lines as symbolic links once it serves them.
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!QFileInfo::exists(mainDevice()) || !QFileInfo::exists(installerDevice())) {
        if (process.state() == QProcess::NotRunning) {
            *error = QStringLiteral("it ended at once");
            return false;
        }
        if (deadline.hasExpired()) {
            *error = QStringLiteral("its line did not appear");
            return false;
        }
        process.waitForFinished(50);
    }
    return true;
}
