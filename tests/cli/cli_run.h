// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of the `telvorin` program of this build.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs build/bin/telvorin with `arguments`; `configHome` is the folder its
// settings store lives under (XDG_CONFIG_HOME); `input` is its standard input.
CliRun RunTelvorin(const QStringList& arguments, const QString& configHome,
                   const QProcessEnvironment& extra = QProcessEnvironment(), const QByteArray& input = {});
