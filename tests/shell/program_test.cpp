// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as a process: its command line without a display, and
// the simulated phone of a demo run ending with it however it ends.
#include "support/line_settings.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString program() { return qEnvironmentVariable("TELVORIN_BIN_DIR") + QStringLiteral("/telvorin-controller"); }

// A run with no display at all: no DISPLAY, no platform chosen.
QProcessEnvironment withoutDisplay(const QString& configHome) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    return environment;
}

// "S" from /proc/PID/stat, or nothing when there is no such process.
std::optional<QChar> processState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromLatin1(stat.readAll());
    // pid (comm) state ppid ...; the name may hold spaces and parentheses.
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (close < 0 || close + 2 >= text.size())
        return std::nullopt;
    return text.at(close + 2);
}

bool hasEnded(qint64 pid) {
    const std::optional<QChar> state = processState(pid);
    return !state || *state == QLatin1Char('Z') || *state == QLatin1Char('X');
}

// The child of `parent` running the simulated phone, 0 if there is none.
qint64 simulatedPhoneOf(qint64 parent) {
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const qsizetype open = text.indexOf(QLatin1Char('('));
        const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            continue;
        const QString name = text.mid(open + 1, close - open - 1);
        const qint64 ppid = text.mid(close + 2).section(QLatin1Char(' '), 1, 1).toLongLong();
        // The kernel keeps 15 characters of a program's name.
        if (ppid == parent && QStringLiteral("telvorin-phonesim").startsWith(name) && name.size() >= 8)
            return pid;
    }
    return 0;
}

TEST(ControllerProgram, CommandLineWorksWithoutADisplay) {
    QTemporaryDir config;
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* expected;  // at the start of the output
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: telvorin-controller [options]"},
        {{"--version"}, 0, "telvorin-controller "},
        {{"-platform", "xcb", "--version"}, 0, "telvorin-controller "},
        {{"--speed", "9600"}, 2, "--speed must be"},
        {{"--bogus"}, 2, "Unknown option 'bogus'."},
    };
    for (const Case& c : cases) {
        QProcess process;
        process.setProcessEnvironment(withoutDisplay(config.path()));
        process.start(program(), c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << label;
        EXPECT_EQ(process.exitCode(), c.exitCode) << label;
        const QString output = QString::fromLocal8Bit(c.exitCode == 0 ? process.readAllStandardOutput()
                                                                       : process.readAllStandardError());
        EXPECT_TRUE(output.startsWith(QLatin1String(c.expected))) << label << ": " << output.toStdString();
    }
}

// However the program ends, its demo phone ends with it: a signal it can
// catch ends it as if the window were closed; one it cannot (SIGKILL) is
// seen by the phone itself.
TEST(ControllerProgram, DemoPhoneEndsWithTheProgram) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
        QTemporaryDir config;
        QProcess controller;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        controller.setProcessEnvironment(environment);
        controller.start(program(), {QStringLiteral("--demo")});
        ASSERT_TRUE(controller.waitForStarted(30000));
        qint64 phone = 0;
        ASSERT_TRUE(waitUntil([&] { return (phone = simulatedPhoneOf(controller.processId())) != 0; }, 60000))
            << "signal " << signal;

        ::kill(pid_t(controller.processId()), signal);
        ASSERT_TRUE(controller.waitForFinished(30000)) << "signal " << signal;
        if (signal != SIGKILL) {
            EXPECT_EQ(controller.exitStatus(), QProcess::NormalExit) << "signal " << signal;
        }
        EXPECT_TRUE(waitUntil([&] { return hasEnded(phone); }, 30000)) << "signal " << signal;
        if (!hasEnded(phone))
            ::kill(pid_t(phone), SIGKILL);
    }
}

// What scripts/screenshots runs. Once hung for ever: the window went back to
// the explorer tab (a new session) and closed, and the next step found the
// port closed and raised the error box over the closed window.
class ScreenshotRun : public testing::TestWithParam<LineSetting> {};

TEST_P(ScreenshotRun, WithConnectEndsWithFourPictures) {
    QTemporaryDir config;
    QTemporaryDir pictures;
    QProcess controller;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), config.filePath(QStringLiteral("data")));
    if (GetParam().baud > 0)
        environment.insert(QStringLiteral("TELVORIN_DEMO_BAUD"), QString::number(GetParam().baud));
    controller.setProcessEnvironment(environment);
    controller.start(program(), {QStringLiteral("--demo"), QStringLiteral("--connect"), QStringLiteral("--lang"),
                                 QStringLiteral("EN"), QStringLiteral("--screenshot"), pictures.path()});
    ASSERT_TRUE(controller.waitForStarted(30000));
    const bool ended = controller.waitForFinished(240000);
    if (!ended) {
        controller.kill();
        controller.waitForFinished(30000);
    }
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(controller.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(controller.exitCode(), 0) << controller.readAllStandardError().toStdString();
    for (const char* name : {"explorer.png", "sms.png", "calendar.png", "addressbook.png"})
        EXPECT_GT(QFileInfo(QDir(pictures.path()).filePath(QString::fromLatin1(name))).size(), 0) << name;
}

// The demo phone has its echo on: the settings that differ in pace.
INSTANTIATE_TEST_SUITE_P(LineSettings, ScreenshotRun,
                         testing::Values(LineSettings[0], LineSettings[1], LineSettings[2]), LineSettingName);

}  // namespace
