// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The simulated phone for a demo run: a separate program that serves a
// pseudo-terminal as the phone's serial line. Started by start(), ended when
// this object goes. TELVORIN_DEMO_BAUD=N in the environment paces its lines
// like a serial line of N baud.
class DemoPhone {
public:
    DemoPhone();
    ~DemoPhone();

    // Starts the simulated phone and waits until its line is there; on
    // failure `error` says why.
    bool start(QString* error);
    // The device the program opens as its main port.
    QString mainDevice() const;
    // The device of the installer's line.
    QString installerDevice() const;

    // The simulated phone's program: beside this executable, else on PATH.
    static QString programPath();

private:
    QTemporaryDir folder;
    QProcess process;
};
