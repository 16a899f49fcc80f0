// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link engine on a real pseudo-terminal, with the phone's side played by
// a scripted peer and the screen replaced by recorders of what the link asks
// of it.
#include "common/language_table.h"
#include "link/link_engine.h"
#include "support/pty_pair.h"
#include "support/pty_scripted_peer.h"
#include "support/scripted_prompt.h"

#include <QTimer>
#include <chrono>
#include <optional>
#include <tuple>

struct RecordingView : LinkView {
    LinkTab tab = LinkTab::Explorer;
    QString panels[3];
    QString connectCaption;
    int phoneListClears = 0;
    QList<bool> navigation;  // every change of Button3/Button5/favourites entry
    QList<bool> favourites;  // every change of Button17
    int computerFocus = 0;

    LinkTab visibleTab() const override { return tab; }
    void setStatusPanel(int panel, const QString& text) override { panels[panel] = text; }
    void setConnectCaption(const QString& text) override { connectCaption = text; }
    void clearPhoneList() override { ++phoneListClears; }
    void setPhoneNavigationEnabled(bool enabled) override { navigation << enabled; }
    void setPhoneFavouritesEnabled(bool enabled) override { favourites << enabled; }
    void focusComputerPane() override { ++computerFocus; }
};

struct RecordingListingSink : ListingSink {
    QList<QByteArray> documents;
    // Each memory's figures as they reached the label: root, free, total.
    QList<std::tuple<Obex::MemoryRoot, std::uint32_t, std::uint32_t>> figures;
    int topLevels = 0;
    QStringList roots;

    void listingComplete(const QByteArray& document) override { documents << document; }
    void memoryFiguresKnown(Obex::MemoryRoot root, std::uint32_t freeBytes, std::uint32_t total) override {
        figures.append({root, freeBytes, total});
    }
    void topLevelReached() override { ++topLevels; }
    void memoryRootEntered(const QString& root) override { roots << root; }
};

struct RecordingConnectDialog : ConnectDialogHandle {
    QList<int> results;
    std::optional<std::chrono::steady_clock::time_point> closedAt;
    void close(int result) override {
        results << result;
        closedAt = std::chrono::steady_clock::now();
    }
};

// The transfer dialog's parts the link routes through: a real channel on a
// pseudo-terminal of its own and real timers. Its receive handler belongs to
// the dialog, so nothing is connected to the channel here.
struct TransferDialogOnPty : TransferDialogHandle {
    TransferDialogOnPty() {
        channel.Port = pty.programSide();
        channel.baudRate = BaudRate::br115200;
        channel.Open();
    }
    PtyPair pty;
    PtyScriptedPeer peer{pty.peerFd()};
    SerialChannel channel{SerialChannel::Kind::Transfer};
    QTimer timer1;
    QTimer timerOK;
    QList<int> results;

    SerialChannel& ComPort1() override { return channel; }
    QTimer& Timer1() override { return timer1; }
    QTimer& TimerOK() override { return timerOK; }
    void close(int result) override { results << result; }
};

inline void loadLanguageLines() {
    QStringList lines;
    for (int n = 1; n <= LanguageTable::LineCount; ++n)
        lines << QStringLiteral("line %1").arg(n);
    lines[static_cast<int>(LangLine::ErrorPrefix) - 1] = QStringLiteral("Chyba spojení: ");
    lines[static_cast<int>(LangLine::PortNotOpen) - 1] = QStringLiteral("Port není otevřen");
    LanguageTable::setLines(lines);
}

struct LinkRig {
    LinkRig() {
        loadLanguageLines();
        engine.setListingSink(&listing);
        engine.port.Port = pty.programSide();
        engine.port.baudRate = BaudRate::br115200;
        engine.port.Open();
    }
    ~LinkRig() { state.transferDialog = nullptr; }

    // What the step timer does when the user opens a phone folder.
    void startSession(const QStringList& moPath) {
        state.moPath = moPath;
        state.setPathIndex = 0;
        state.opStep = 1;
        state.linkReady = true;
        engine.resumeSteps();
    }

    PtyPair pty;
    PtyScriptedPeer peer{pty.peerFd()};
    ScriptedPrompt prompt;
    LinkState state;
    RecordingView view;
    RecordingListingSink listing;
    LinkEngine engine{state, view};
};
