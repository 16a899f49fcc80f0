// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer dialog's engine against the simulated phone on a real
// pseudo-terminal, headless: the starters run each dialog to its end in an
// event loop, and the prompt answers from a script.
#include "common/language_table.h"
#include "link/link_engine.h"
#include "link/link_rig.h"
#include "obex/phone_transfers.h"
#include "obex/transfer_engine.h"
#include "phonesim/lib/phone_simulator.h"
#include "support/qt_print.h"
#include "support/line_settings.h"
#include "support/scripted_prompt.h"

#include <QDir>
#include <functional>
#include <tuple>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>



// The listing that ends a delete, a rename or an upload, as the phone pane
// would take it.
struct ListingRecorder : ListingSink {
    LinkState* link = nullptr;
    QList<QByteArray> documents;
    void listingComplete(const QByteArray& document) override {
        documents << document;
        link->linkReady = true;
        if (link->transferDialog) {
            link->opStep = 0;
            link->transferDialog->close(WindowResult::Done);
        }
    }
    void memoryFiguresKnown(Obex::MemoryRoot root, std::uint32_t freeBytes, std::uint32_t total) override {
        figures.append({root, freeBytes, total});
    }
    void topLevelReached() override {}
    void memoryRootEntered(const QString&) override {}
    // Each memory's figures as they reached the label: root, free, total.
    QList<std::tuple<Obex::MemoryRoot, std::uint32_t, std::uint32_t>> figures;
};

struct HeadlessHost : TransferHost {
    QString folder;
    bool listAfter = true;
    QList<int> results;
    // Runs when the dialog has been created, before its first step.
    std::function<void(TransferEngine&)> onStart;
    bool linkOnline() const override { return true; }
    bool listAfterDelete() const override { return listAfter; }
    bool listAfterUpload() const override { return listAfter; }
    int runTransfer(TransferEngine& engine) override {
        if (onStart)
            onStart(engine);
        results << engine.runToEnd();
        return results.last();
    }
};

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// Bytes that differ at every position and do not repeat with the block size.
inline QByteArray pattern(qint64 size, int seed = 7) {
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + seed + i / 251) & 0xFF);
    return bytes;
}

class TransferRig : public testing::TestWithParam<LineSetting> {
protected:
    void SetUp() override {
        QStringList lines;
        for (int n = 1; n <= LanguageTable::LineCount; ++n)
            lines << QStringLiteral("line %1 ").arg(n);
        LanguageTable::setLines(lines);
        ASSERT_TRUE(phoneRoot.isValid() && computer.isValid());
        QDir().mkpath(phoneRoot.path() + "/mmc");
        QDir().mkpath(phoneRoot.path() + "/user");
        host.folder = computer.path() + "/";
        listing.link = &state;
        engine.setListingSink(&listing);
    }

    void startPhone(phonesim::SimulatorOptions options = {}) {
        options.root = phoneRoot.path();
        options.baud = GetParam().baud;
        options.echoOff = GetParam().echoOff;
        QString error;
        ASSERT_TRUE(phone.start(options, &error)) << error.toStdString();
        engine.port.Port = phone.mainDevice();
        engine.port.baudRate = BaudRate::br115200;
    }

    void openFolder(const QStringList& path) {
        state.moPath = path;
    }

    QString onPhone(const QString& path) const { return phoneRoot.path() + "/" + path; }
    QString onComputer(const QString& name) const { return computer.path() + "/" + name; }
    QByteArray sentToPhone() { return phone.log().joined(phonesim::Line::Main, phonesim::Direction::ToPhone); }

    // Whatever a broken transfer may have left in a folder besides `keep`.
    static QStringList leftovers(const QString& folder, const QStringList& keep) {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : keep)
            names.removeAll(name);
        return names;
    }

    ScriptedPrompt prompt;
    QTemporaryDir phoneRoot;
    QTemporaryDir computer;
    phonesim::PhoneSimulator phone;
    LinkState state;
    RecordingView view;
    ListingRecorder listing;
    LinkEngine engine{state, view};
    HeadlessHost host;
    PhoneTransfers transfers{state, engine, host};
};

// Runs `call` and returns the text of the Chyba it raises, or "<none>".
template <typename Call>
QString failureOf(Call call) {
    try {
        call();
    } catch (const Chyba& failure) {
        return failure.message();
    }
    return QStringLiteral("<none>");
}
