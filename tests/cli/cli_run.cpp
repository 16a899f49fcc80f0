// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_run.h"

#include <QProcess>
#include <gtest/gtest.h>

// Starts `telvorin` as a separate process with this process's environment plus XDG_CONFIG_HOME and
// the extra variables, writes all of `input` to it and waits for it to end.
CliRun RunTelvorin(const QStringList& arguments, const QString& configHome, const QProcessEnvironment& extra,
                   const QByteArray& input) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // Extra variables are inserted after XDG_CONFIG_HOME, so an extra entry with that key replaces
    // `configHome`.
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("TELVORIN_BIN_DIR") + QStringLiteral("/telvorin"), arguments);
    process.write(input);
    // Closing the write channel gives the program end of input, so a command that reads standard
    // input to its end does not wait forever.
    process.closeWriteChannel();
    CliRun run;
    // After sixty seconds without an end the test is marked failed and the process is killed; the
    // run comes back with exit code -1 and empty output.
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "telvorin did not finish: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash also gives -1, so a test expecting 0, 1 or 2 fails on it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}
