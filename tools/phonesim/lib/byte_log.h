// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMutex>

// A record of every byte on the phone's lines, both ways: kept in memory for
// tests and, on request, written to a file as hex and text.
namespace phonesim {

enum class Line { Main, Installer };
enum class Direction { ToPhone, FromPhone };

struct LogEntry {
    qint64 msecs = 0;  // since the phone started
    Line line = Line::Main;
    Direction direction = Direction::ToPhone;
    QByteArray bytes;
};

class ByteLog {
public:
    ByteLog();
    bool openFile(const QString& path, QString* error);
    void closeFile();
    void record(Line line, Direction direction, const QByteArray& bytes);

    QList<LogEntry> entries() const;
    // Every byte that went one way on one line, joined.
    QByteArray joined(Line line, Direction direction) const;
    void clear();

    // "  1.234 main  <- 41 54 0D   AT." lines of 16 bytes.
    static QByteArray format(const LogEntry& entry);

private:
    static constexpr qint64 MemoryLimit = 64ll * 1024 * 1024;
    mutable QMutex mutex;
    QElapsedTimer clock;
    QList<LogEntry> kept;
    qint64 keptBytes = 0;
    QFile file;
};

}  // namespace phonesim
