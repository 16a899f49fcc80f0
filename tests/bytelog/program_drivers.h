// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How each recorded operation is driven: the programs a user runs, as
// separate processes, against the simulated phone: `telvorin` for the
// commands and `telvorin-controller` for the main window's own connect,
// listing and message reading. Nothing here reaches into the engines, so
// the recordings keep meaning the same when the code behind them moves.
#include "phonesim/lib/phone_simulator.h"

#include <QList>
#include <QString>
#include <functional>

// What an operation starts from, the same in every run: a phone whose files
// and messages are fixed, and a computer folder with fixed files.
struct PhoneScene {
    QString phoneRoot;  // the phone's "mmc" and "user" are filled here
    QString smsFile;    // its message store
    QString computer;   // the computer's files
    QString config;     // the programs' settings store and data
};
// Fills the folders of `scene` (which exist and are empty).
void BuildScene(const PhoneScene& scene);

struct DrivenRun {
    QString failure;  // empty when the program did what it should
    // The window goes on after what is recorded; the part of the log kept.
    std::function<QList<phonesim::LogEntry>(const QList<phonesim::LogEntry>&)> kept;
};

struct Operation {
    const char* name;
    std::function<DrivenRun(const PhoneScene&, const phonesim::PhoneSimulator&, int baud)> run;
};

const QList<Operation>& RecordedOperations();
