// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer session against the simulated phone's installer line, at
// each of the line settings, with the window replaced by a recorder.
#include "common/language_table.h"
#include "installer/installer_session.h"
#include "installer/installer_view.h"
#include "phonesim/lib/phone_simulator.h"
#include "support/line_settings.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

struct RecordingInstallerView : InstallerView {
    QList<std::pair<qint64, qint64>> progress;
    QStringList questions;
    QStringList errors;
    QList<int> results;
    bool answer = true;
    // Runs while the closing question is open.
    std::function<void()> duringQuestion;
    std::function<void(qint64)> onProgress;

    void setProgress(qint64 position, qint64 maximum) override {
        progress.append({position, maximum});
        if (onProgress)
            onProgress(position);
    }
    bool askFinish(const QString& question) override {
        questions << question;
        if (duringQuestion)
            duringQuestion();
        return answer;
    }
    void showError(const QString& text) override { errors << text; }
    void closeWithResult(int result) override { results << result; }
};

// The installer line has no echo to switch off: unpaced, 115200 and 14400 Bd.
inline const auto InstallerLineSettings =
    ::testing::Values(LineSettings[0], LineSettings[1], LineSettings[2]);

inline void LoadNumberedLanguageLines() {
    QStringList lines;
    for (int n = 1; n <= LanguageTable::LineCount; ++n)
        lines << QStringLiteral("line %1").arg(n);
    LanguageTable::setLines(lines);
}

class InstallerLineTest : public ::testing::TestWithParam<LineSetting> {
protected:
    void SetUp() override {
        LoadNumberedLanguageLines();
        phonesim::SimulatorOptions options;
        options.root = phoneFolder.path();
        options.baud = GetParam().baud;
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
    }

    // A fresh session on the phone's installer line.
    std::unique_ptr<InstallerSession> session(RecordingInstallerView& view) {
        auto s = std::make_unique<InstallerSession>(view);
        s->Port1.Port = phone.installerDevice();
        s->Port1.baudRate = BaudRate::br115200;
        return s;
    }
    // Installs and waits for the end: the slowest case is a 77 kB archive
    // at 14400 Bd, about a minute.
    static bool RunToEnd(InstallerSession& s, RecordingInstallerView& view) {
        if (!s.Install())
            return false;
        return waitUntil([&] { return !view.results.isEmpty(); }, 240000);
    }

    QString pcFile(const QString& name, const QByteArray& data) const {
        const QString path = pcFolder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
        return path;
    }
    QByteArray phoneFile(const QString& relative) const {
        QFile file(phoneFolder.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QByteArray sentToPhone() { return phone.log().joined(phonesim::Line::Installer, phonesim::Direction::ToPhone); }

    QTemporaryDir phoneFolder;
    QTemporaryDir pcFolder;
    phonesim::PhoneSimulator phone;
};


inline QByteArray FileBytes(qsizetype size, int seed) {
    QByteArray data;
    data.reserve(size);
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data.append(char(x >> 24));  // every byte value, flags and escapes among them
    }
    return data;
}
