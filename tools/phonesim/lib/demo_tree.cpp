// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_tree.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "demo_files.h"

namespace phonesim {

namespace {

// Parent folders are made first, so deep paths need no separate step; the call fails if the file
// cannot be opened or not every byte is written.
bool writeFile(const QString& path, const QByteArray& data, const QDateTime& modified) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        return false;
    // The time is set after the bytes are written, and the result of setting it does not change
    // what this returns.
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

// Every demo time falls in the same year, at minute 15 and second 30 of the given hour.
QDateTime day(int month, int dayOfMonth, int hour) {
    return QDateTime(QDate(2026, month, dayOfMonth), QTime(hour, 15, 30));
}

// The descriptor states the jar's size, so the caller passes the size of the archive bytes
// actually written.
QByteArray descriptor(const QString& name, qint64 jarSize) {
    return QStringLiteral("MIDlet-1: %1, , %1\nMIDlet-Jar-Size: %2\nMIDlet-Jar-URL: %1.jar\n"
                          "MIDlet-Name: %1\nMIDlet-Vendor: Demo Games\nMIDlet-Version: 1.0\n")
        .arg(name)
        .arg(jarSize)
        .toUtf8();
}

QByteArray archive(const QString& name) {
    QByteArray level;
    // 9000 bytes of level data, shifted by the name's length, make each jar larger than 8 KiB even
    // though it is stored uncompressed.
    for (int i = 0; i < 9000; ++i)
        level.append(char((i * 7 + name.size()) & 0xFF));
    return demo::storedZip({{QStringLiteral("META-INF/MANIFEST.MF"),
                             QStringLiteral("Manifest-Version: 1.0\nMIDlet-Name: %1\nMIDlet-Version: 1.0\n"
                                            "MIDlet-Vendor: Demo Games\nMIDlet-1: %1, , %1\n")
                                 .arg(name)
                                 .toUtf8()},
                            {name + QStringLiteral(".class"), QByteArray(1200, '\x2A')},
                            {QStringLiteral("res/level.dat"), level}});
}

}  // namespace

// Makes the installer's folders under root, along with any missing parents; folders that exist are
// left as they are, and mkpath results are not checked.
void ensureSystemFolders(const QString& root) {
    QDir dir(root);
    dir.mkpath(QStringLiteral("brew/mod/java_ams/config/games"));
    dir.mkpath(QStringLiteral("brew/mod/java_ams/config/apps"));
    dir.mkpath(QStringLiteral("brew/mod/cmgr/pp"));
}

bool buildDemoTree(const QString& root, QString* error) {
    // Each archive is built once, so the .jar written and the size stated in its .jad match.
    const QByteArray snake = archive(QStringLiteral("Snake"));
    const QByteArray tetris = archive(QStringLiteral("Bricks"));
    const struct {
        const char* path;
        QByteArray data;
        QDateTime modified;
    } files[] = {
        {"mmc/Pictures/Dovolena_01.bmp", demo::bitmap(64, 48, 1), day(7, 12, 14)},
        {"mmc/Pictures/Dovolena_02.bmp", demo::bitmap(96, 64, 2), day(7, 13, 9)},
        {"mmc/Pictures/Kočka.bmp", demo::bitmap(32, 32, 3), day(9, 2, 18)},
        {"mmc/Sounds/Zvonek.mid", demo::melody(1), day(3, 21, 10)},
        {"mmc/Sounds/Budík.wav", demo::tone(880, 1500), day(3, 22, 7)},
        {"mmc/Java/Snake.jar", snake, day(5, 1, 20)},
        {"mmc/Java/Snake.jad", descriptor(QStringLiteral("Snake"), snake.size()), day(5, 1, 20)},
        {"mmc/Dokumenty/Poznámky.txt", QStringLiteral("Nákupní seznam: chléb, máslo, švestky.\n").toUtf8(),
         day(11, 30, 8)},
        {"mmc/Dokumenty/Tom & Jerry.txt", "A cat & a mouse <3\n", day(10, 4, 16)},
        {"user/Pictures/Wallpaper.bmp", demo::bitmap(128, 96, 4), day(1, 15, 12)},
        {"user/Ringtones/Classic.mid", demo::melody(2), day(2, 2, 11)},
        {"user/Ringtones/Beep.wav", demo::tone(1200, 400), day(2, 2, 11)},
        {"user/Java/Bricks.jar", tetris, day(6, 6, 19)},
        {"user/Java/Bricks.jad", descriptor(QStringLiteral("Bricks"), tetris.size()), day(6, 6, 19)},
        {"user/notes.txt", "Call the garage on Monday.\n", day(12, 1, 9)},
    };
    for (const auto& file : files) {
        // Paths are converted from UTF-8 so that names with Czech letters reach the file system
        // intact; the first file that cannot be written stops the build.
        if (!writeFile(root + u'/' + QString::fromUtf8(file.path), file.data, file.modified)) {
            *error = QStringLiteral("cannot write the demo file %1 in %2").arg(QString::fromUtf8(file.path), root);
            return false;
        }
    }
    QDir dir(root);
    // These folders hold no files, so they are made on their own to leave empty folders in the
    // tree.
    dir.mkpath(QStringLiteral("mmc/Video"));
    dir.mkpath(QStringLiteral("user/Themes"));
    ensureSystemFolders(root);
    return true;
}

}  // namespace phonesim
