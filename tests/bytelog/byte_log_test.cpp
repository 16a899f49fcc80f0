// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes every operation puts on the line, and the pauses between them,
// stay as they were recorded: the window's connect, listing and message
// reading, and the command line's listing, download, upload, delete, move,
// new folder, message reading and sending and install,
// each at the shared line settings, against the fixtures beside this file.
//
// To record the fixtures again (only when a change of the bytes is meant):
//   TELVORIN_RECORD_BYTELOG=1 ctest --test-dir build -R RecordedBytes
// Each fixture then names the commit it was recorded from.
#include "bytelog/line_record.h"
#include "bytelog/program_drivers.h"
#include "support/line_settings.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <ctime>

namespace {

using Case = std::tuple<int, LineSetting>;

QString fixturePath(const Operation& operation, const LineSetting& setting) {
    return qEnvironmentVariable("TELVORIN_SOURCE_DIR") +
           QStringLiteral("/tests/bytelog/fixtures/%1.%2.txt").arg(QLatin1String(operation.name), QLatin1String(setting.name));
}

bool recording() { return qEnvironmentVariableIntValue("TELVORIN_RECORD_BYTELOG") == 1; }

QByteArray git(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("git"), QStringList{QStringLiteral("-C"), qEnvironmentVariable("TELVORIN_SOURCE_DIR")} + arguments);
    process.waitForFinished();
    return process.readAllStandardOutput().trimmed();
}

QByteArray header(const Operation& operation, const LineSetting& setting) {
    const QByteArray changed = git({QStringLiteral("status"), QStringLiteral("--porcelain"), QStringLiteral("--"),
                                    QStringLiteral("src"), QStringLiteral("tools")});
    return "# " + QByteArray(operation.name) + " at the line setting " + setting.name + ", recorded from commit " +
           git({QStringLiteral("rev-parse"), QStringLiteral("--short"), QStringLiteral("HEAD")}) +
           (changed.isEmpty() ? "" : " with changes to src or tools") +
           "\n# One message a line: main or installer line, -> to the phone, <- from it; bytes in hex | text.\n";
}

class RecordedBytes : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        // The phone lists its files' dates in local time: the same zone on
        // every machine.
        qputenv("TZ", "UTC");
        tzset();
    }
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return QString::fromLatin1(RecordedOperations()[std::get<0>(info.param)].name).replace(u'-', u'_').toStdString() +
           "_" + std::get<1>(info.param).name;
}

// Far longer than a slow line takes for a frame's last bytes.
constexpr unsigned long QuietLogMs = 300;

// The phone's log of one run of the operation on a fresh scene.
struct Recording {
    QString failure;
    QList<phonesim::LogEntry> entries;
};

Recording Record(const Operation& operation, const LineSetting& setting) {
    QTemporaryDir phoneRoot, computer, config;
    if (!phoneRoot.isValid() || !computer.isValid() || !config.isValid())
        return {QStringLiteral("no temporary folder"), {}};
    const PhoneScene scene{phoneRoot.path(), config.filePath(QStringLiteral("messages.txt")), computer.path(),
                           config.path()};
    BuildScene(scene);
    phonesim::SimulatorOptions options;
    options.root = scene.phoneRoot;
    options.smsFile = scene.smsFile;
    options.baud = setting.baud;
    options.echoOff = setting.echoOff;
    phonesim::PhoneSimulator phone;
    QString error;
    if (!phone.start(options, &error))
        return {error, {}};
    const DrivenRun run = operation.run(scene, phone, setting.baud);
    // A program may end with a request nobody answers (the installer's "go
    // offline"), still on its way across a slow line: the phone is stopped
    // once its log has been still for a while.
    for (qsizetype logged = -1; logged != phone.log().entries().size();) {
        logged = phone.log().entries().size();
        QThread::msleep(QuietLogMs);
    }
    phone.stop();
    const QList<phonesim::LogEntry> entries = phone.log().entries();
    return {run.failure, run.kept ? run.kept(entries) : entries};
}

// A pause is measured where the phone reads the bytes, so a busy machine
// can make one look shorter than the program kept it; a pause out of bounds
// in every one of these runs is the program's own.
constexpr int PauseAttempts = 3;

}  // namespace

TEST_P(RecordedBytes, OperationPutsTheRecordedBytesOnTheLine) {
    const Operation& operation = RecordedOperations()[std::get<0>(GetParam())];
    const LineSetting setting = std::get<1>(GetParam());
    QList<LineMessage> recorded;
    QStringList pauses;
    for (int attempt = 1; attempt <= PauseAttempts; ++attempt) {
        const Recording recording = Record(operation, setting);
        ASSERT_TRUE(recording.failure.isEmpty()) << recording.failure.toStdString();
        recorded = MessagesOf(recording.entries);
        ASSERT_FALSE(recorded.isEmpty());
        const QStringList found = PauseViolations(recording.entries, setting.baud);
        if (found.isEmpty()) {
            pauses.clear();
            break;
        }
        pauses << QStringLiteral("run %1: %2").arg(attempt).arg(found.join(QStringLiteral("; ")));
    }
    EXPECT_TRUE(pauses.isEmpty()) << pauses.join(u'\n').toStdString();

    QFile fixture(fixturePath(operation, setting));
    if (recording()) {
        ASSERT_TRUE(fixture.open(QIODevice::WriteOnly | QIODevice::Truncate)) << fixture.fileName().toStdString();
        fixture.write(header(operation, setting) + FormatMessages(recorded));
        return;
    }
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << fixture.fileName().toStdString();
    QList<LineMessage> expected;
    QString error;
    ASSERT_TRUE(ParseMessages(fixture.readAll(), &expected, &error)) << fixture.fileName().toStdString() << ": "
                                                                      << error.toStdString();
    MaskClockTimes(&expected);
    // The time an upload sends is the clock's, within the minutes of the run.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QByteArray& time : MaskClockTimes(&recorded)) {
        const QDateTime sent = QDateTime::fromString(QString::fromLatin1(time), QStringLiteral("yyyyMMdd'T'HHmmss"));
        EXPECT_TRUE(sent.isValid() && qAbs(sent.secsTo(now)) < 600) << "the upload's time " << time.toStdString();
    }
    const QString difference = FirstDifference(expected, recorded);
    EXPECT_TRUE(difference.isEmpty()) << fixture.fileName().toStdString() << "\n" << difference.toStdString()
                                      << "\nRecorded:\n" << FormatMessages(recorded).left(4000).toStdString();
}

// Recorded at the three speeds; a phone with its echo off answers otherwise
// and would need fixtures of its own.
INSTANTIATE_TEST_SUITE_P(Operations, RecordedBytes,
                         ::testing::Combine(::testing::Range(0, int(RecordedOperations().size())),
                                            ::testing::Values(LineSettings[0], LineSettings[1], LineSettings[2])),
                         CaseName);
