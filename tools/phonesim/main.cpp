// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin-phonesim: the simulated phone as a program. It prints the device
// names of its lines and serves them until SIGINT or SIGTERM.
#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <pthread.h>

#include "phonesim/lib/command_line.h"
#include "phonesim/lib/phone_simulator.h"
#include "telvorin_version.h"

int main(int argc, char** argv) {
    // Block the stop signals before any thread starts, then wait for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("telvorin-phonesim"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (QCoreApplication::arguments().contains(QStringLiteral("--version"))) {
        out << "telvorin-phonesim " << TELVORIN_VERSION << "\n" << TELVORIN_LICENCE_NOTICE << "\n";
        return 0;
    }
    QString error;
    bool help = false;
    const std::optional<phonesim::SimulatorOptions> options =
        phonesim::parseCommandLine(QCoreApplication::arguments(), &error, &help);
    if (help) {
        out << phonesim::helpText();
        return 0;
    }
    if (!options) {
        err << "telvorin-phonesim: " << error << "\n";
        return 2;
    }
    phonesim::PhoneSimulator phone;
    if (!phone.start(*options, &error)) {
        err << "telvorin-phonesim: " << error << "\n";
        return 1;
    }
    out << "main line: " << phone.mainDevice() << "\n";
    if (!phone.installerDevice().isEmpty())
        out << "installer line: " << phone.installerDevice() << "\n";
    out << "phone folder: " << phone.rootFolder() << "\n";
    out.flush();

    int signal = 0;
    sigwait(&stopSignals, &signal);
    phone.stop();
    return 0;
}
