// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <gtest/gtest.h>
#include <sys/time.h>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) { *out << list.join(" | ").toStdString(); }

// A temporary folder that a test fills with files and folders of chosen
// sizes and modification times.
class TempTree {
public:
    TempTree() { EXPECT_TRUE(dir.isValid()); }

    // Full path with a final "/".
    QString root() const { return dir.path() + QLatin1Char('/'); }

    void folder(const QString& relative) { ASSERT_TRUE(QDir(dir.path()).mkpath(relative)); }

    void file(const QString& relative, qint64 size = 0, const QDateTime& modified = {}) {
        QFile f(dir.path() + QLatin1Char('/') + relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
        if (modified.isValid()) {
            ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }

    // Sets the modification time of a file or a folder.
    void touch(const QString& relative, const QDateTime& modified) {
        const QByteArray path = QFile::encodeName(dir.path() + QLatin1Char('/') + relative);
        const timeval times[2] = {{static_cast<time_t>(modified.toSecsSinceEpoch()), 0},
                                  {static_cast<time_t>(modified.toSecsSinceEpoch()), 0}};
        ASSERT_EQ(utimes(path.constData(), times), 0);
    }

private:
    QTemporaryDir dir;
};
