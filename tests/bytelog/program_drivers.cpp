// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytelog/program_drivers.h"

#include "cli/cli_run.h"
#include "settings/settings_store.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTimeZone>
#include <fcntl.h>
#include <sys/stat.h>

using phonesim::Direction;
using phonesim::Line;
using phonesim::LogEntry;

namespace {

// Every file and folder of the scene carries this modification time: the
// phone lists it and an upload sends it.
const QDateTime SceneTime(QDate(2026, 11, 20), QTime(10, 30, 15), QTimeZone::utc());
const QString ServiceCentre = QStringLiteral("+420603052000");

// Letters only, so no "+++" hides in a file's bytes.
QByteArray pattern(int size, int seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + seed) % 26);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Files first, then their folders from the deepest up, since writing a file
// changes its folder's time.
void setSceneTimes(const QString& root) {
    QStringList paths;
    for (const QFileInfo& info : QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            setSceneTimes(info.filePath());
        paths << info.filePath();
    }
    const timespec when{SceneTime.toSecsSinceEpoch(), 0};
    const timespec both[2] = {when, when};
    for (const QString& path : paths)
        utimensat(AT_FDCWD, QFile::encodeName(path).constData(), both, 0);
}

QStringList mainPort(const phonesim::PhoneSimulator& phone, int baud) {
    return {QStringLiteral("--port"), phone.mainDevice(), QStringLiteral("--speed"),
            QString::number(baud > 0 ? baud : 115200)};
}

DrivenRun command(const PhoneScene& scene, const phonesim::PhoneSimulator& phone, int baud, const QStringList& words) {
    const CliRun run = RunTelvorin(mainPort(phone, baud) + words, scene.config);
    if (run.exitCode != 0)
        return {QStringLiteral("telvorin %1 ended with %2: %3").arg(words.join(u' ')).arg(run.exitCode).arg(run.err), {}};
    return {};
}

Operation cli(const char* name, std::function<QStringList(const PhoneScene&)> words) {
    return {name, [words](const PhoneScene& scene, const phonesim::PhoneSimulator& phone, int baud) {
                return command(scene, phone, baud, words(scene));
            }};
}

// Up to and including the phone's answer to the message listing: after it
// the window takes its pictures and closes, which is not what is recorded.
QList<LogEntry> upToMessageList(const QList<LogEntry>& entries) {
    QByteArray sent;
    bool answered = false;
    QList<LogEntry> kept;
    for (const LogEntry& entry : entries) {
        if (entry.line == Line::Main && entry.direction == Direction::ToPhone) {
            if (answered)
                break;
            sent += entry.bytes;
        } else if (sent.contains("AT+CMGL")) {
            answered = true;
        }
        kept.append(entry);
    }
    return kept;
}

// The window connects at start, lists the phone's top folders, then reads
// the messages for the SMS tab's picture.
DrivenRun window(const PhoneScene& scene, const phonesim::PhoneSimulator& phone, int baud) {
    const QString pictures = scene.config + QStringLiteral("/pictures");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scene.config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scene.config + QStringLiteral("/data"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(qEnvironmentVariable("TELVORIN_BIN_DIR") + QStringLiteral("/telvorin-controller"),
                  mainPort(phone, baud) + QStringList{QStringLiteral("--lang"), QStringLiteral("EN"),
                                                      QStringLiteral("--connect"), QStringLiteral("--screenshot"), pictures});
    if (!process.waitForStarted())
        return {QStringLiteral("the window did not start: %1").arg(process.errorString()), {}};
    // The window may stay open after its pictures (an error box over a
    // closed window); what is recorded is over by then.
    const auto picturesTaken = [&] { return QDir(pictures).entryList({QStringLiteral("*.png")}).size() >= 4; };
    QDeadlineTimer deadline(120000);
    while (!picturesTaken() && !deadline.hasExpired() && !process.waitForFinished(100)) {
    }
    const bool taken = picturesTaken();
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!taken)
        return {QStringLiteral("the window took no pictures (%1)").arg(process.errorString()), {}};
    return {{}, upToMessageList};
}

}  // namespace

void BuildScene(const PhoneScene& scene) {
    writeFile(scene.phoneRoot + QStringLiteral("/mmc/Pictures/a.jpg"), pattern(3000, 1));
    writeFile(scene.phoneRoot + QStringLiteral("/mmc/Pictures/b.png"), pattern(40, 2));
    QDir().mkpath(scene.phoneRoot + QStringLiteral("/mmc/Music"));
    writeFile(scene.phoneRoot + QStringLiteral("/user/notes.txt"), "notes\n");
    setSceneTimes(scene.phoneRoot);
    // Two received messages, one read and one unread.
    writeFile(scene.smsFile,
              "1 1 07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07\n"
              "3 0 07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07\n");
    // More than one 4096-byte block, so the upload sends a first and a next request.
    writeFile(scene.computer + QStringLiteral("/up.bin"), pattern(5000, 3));
    writeFile(scene.computer + QStringLiteral("/hra.jar"), pattern(3000, 4));
    writeFile(scene.computer + QStringLiteral("/hra.jad"),
              "MIDlet-Name: Hra\nMIDlet-Jar-URL: hra.jar\nMIDlet-Jar-Size: 3000\n");
    setSceneTimes(scene.computer);
    // The service centre the compose window stored, which a send sets first.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scene.config);
    StoreServiceCentre(ServiceCentre);
}

const QList<Operation>& RecordedOperations() {
    static const QList<Operation> operations{
        {"window", window},
        cli("ls", [](const PhoneScene&) { return QStringList{"ls", "mmc/Pictures"}; }),
        cli("get", [](const PhoneScene& s) { return QStringList{"get", "mmc/Pictures/a.jpg", s.computer + "/a.jpg"}; }),
        cli("put", [](const PhoneScene& s) { return QStringList{"put", s.computer + "/up.bin", "mmc/Pictures"}; }),
        cli("rm", [](const PhoneScene&) { return QStringList{"rm", "user/notes.txt"}; }),
        cli("mv", [](const PhoneScene&) { return QStringList{"mv", "mmc/Pictures/b.png", "c.png"}; }),
        cli("mkdir", [](const PhoneScene&) { return QStringList{"mkdir", "mmc/Music/New"}; }),
        cli("sms-list", [](const PhoneScene&) { return QStringList{"sms", "list"}; }),
        cli("sms-send", [](const PhoneScene&) { return QStringList{"sms", "send", "+420603123456", "Hello there"}; }),
        {"install",
         [](const PhoneScene& scene, const phonesim::PhoneSimulator& phone, int baud) {
             return command(scene, phone, baud,
                            {"install", "--install-port", phone.installerDevice(), "--install-speed",
                             QString::number(baud > 0 ? baud : 115200), scene.computer + "/hra.jar"});
         }},
    };
    return operations;
}
