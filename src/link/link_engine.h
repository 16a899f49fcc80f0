// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/link_interfaces.h"
#include "link/link_state.h"
#include "link/codec/at_reply_reader.h"
#include "link/serial_channel.h"
#include "obex/codec/obex_response_reader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

// The request/response loop with the phone on the main channel: the send
// routines, the receive dispatcher, the step timer, the watchdog and the one
// error path. While a transfer dialog is open, sends and receives go through
// its channel and its watchdog instead.
//
// Every reply is read whole before the step machine sees it: an AT answer
// to its final result line, an OBEX response to the length its header
// announces. A step goes out as soon as the previous reply is complete; the
// 20 ms tick is the fall-back.
//
// Step table of `Timer` (one step per answered or timed-out command):
//   0 idle (the timer stops itself)     3 OBEX CONNECT
//   1 "+++", pause, "AT^SQWE=0"         4 SETPATH walk, one per tick
//   2 "AT^SQWE=3"                       5 GET folder listing
// 66 (connecting without the explorer) and 90-93 (memory-size queries) are
// driven elsewhere; the timer does nothing for them.
class LinkEngine : public QObject {
    Q_OBJECT
public:
    LinkEngine(LinkState& state, LinkView& view, QObject* parent = nullptr);
    ~LinkEngine() override;

    void setListingSink(ListingSink* sink) { listingSink = sink; }
    ListingSink* listingSinkInUse() const { return listingSink; }
    void setSmsLineSink(SmsLineSink* sink) { smsSink = sink; }

    LinkState& state() { return link; }

    // The main window's channel.
    SerialChannel port{SerialChannel::Kind::Main};

    // The step timer and the watchdog are the exchange's own; others pause
    // and resume the steps through these.
    void pauseSteps() { Timer.stop(); }
    void resumeSteps() { Timer.start(); }
    bool stepsRunning() const { return Timer.isActive(); }
    // Restarts the watchdog's countdown (a wait that holds the steps).
    void restartWatchdog() { Timer9.start(); }
    void stopWatchdog() { Timer9.stop(); }
    bool watchdogRunning() const { return Timer9.isActive(); }
    int watchdogInterval() const { return Timer9.interval(); }

    // Sends one AT command (without the line end); does nothing while the
    // previous command is unanswered. At step 1 "+++" goes first and the
    // command follows after a quiet pause, from a timer.
    void posliStr(const QByteArray& command);
    // Sends one OBEX packet; does nothing while the previous command is
    // unanswered, but arms the watchdog in any case. True when it was sent.
    bool Posli(const QByteArray& packet);
    // The receive handler of the main channel; also called with the number
    // of waiting bytes by the watchdog, the memory-size queries, the transfer
    // dialog and the SMS sender. Any count, 0 included: on the file explorer
    // tab a call that finds nothing gives up on the awaited reply.
    void PortRxChar(int count);
    // The error path: takes the link offline and tells the user.
    void VyvolejVyjimku(const QString& message);
    // Sends the SETPATH request entering `name` (nothing for an empty name).
    void PruchodOBEX(const QString& name);
    // One step of the SETPATH walk down `moPath`; true when it has entered
    // the last component. Under a transfer dialog the step timer stops there
    // and the dialog chooses its next step.
    bool MOFolderListing();
    // Asks for the listing of the current folder, with an empty buffer.
    void requestFolderListing();
    // Sends a memory-size query on the channel in use; its answer is read
    // whole. At a free-bytes step the figure is kept in `memoryFreeBytes`;
    // at a second-figure step the listing sink gets the memory's pair.
    void requestMemorySize(const QByteArray& packet);
    // The main window shows another tab.
    void tabShown(LinkTab tab);

    // Starts a whole new session that ends in the listing of `moPath`:
    // whatever the previous session left (a listing or a memory-size query
    // in flight, a partial reply) is dropped.
    void startPhoneListing();
    // Ends the running session without a new one (disconnect, the SMS tab,
    // the error path): readers, walk index, line mode and flags back to idle.
    void resetSession();
    // The main port has closed (disconnect, the window closing, a transfer
    // taking the line): the step machine and any pending request end
    // without a message.
    void stopSteps();
    // Counts sessions; a wait that began in one session ends when it changes.
    std::uint64_t session() const { return sessionNumber; }

    // The transfer dialog's channel while one is open, else the main one.
    SerialChannel& channelInUse();

Q_SIGNALS:
    // A reply was read whole or given up on, or the session changed: the
    // moment for a waiting query to look again.
    void linkChanged();

private:
    // What the last request is waiting for.
    enum class Awaiting { Nothing, AtReply, ObexReply, Listing, MemorySize };

    void TimerTimer();
    void Timer9Timer();
    void advanceSoon();
    void replyDone();
    void dispatch(int count);
    void dispatchExplorer(int count);
    void giveUpOnReply();
    void receiveAtReply(const QByteArray& s);
    void receiveObexReply(const QByteArray& s);
    void receiveMemorySize(const QByteArray& s);
    void receiveListing(const QByteArray& s);
    void completeListing();
    void dispatchSms(int count);
    void sendCommandLine(SerialChannel& channel, const QByteArray& command);
    void sendAfterEscape();

    // Step timer, 20 ms.
    QTimer Timer;
    // Watchdog: 3500 ms for the first silence, 3000 ms after.
    QTimer Timer9;

    LinkState& link;
    LinkView& view;
    ListingSink* listingSink = nullptr;
    SmsLineSink* smsSink = nullptr;

    // One reader per line mode; the step machine sees only whole replies.
    AtReplyReader atReader;
    ObexResponseReader obexReader;
    Awaiting awaiting = Awaiting::Nothing;
    std::uint64_t sessionNumber = 0;

    // The pause after "+++" (the phone takes it as an escape only when the
    // line stays quiet), and the command that goes out after it.
    QTimer escapeGuard;
    QElapsedTimer escapeSince;
    QByteArray commandAfterEscape;

    // Guards against handlers re-entered from a nested event loop (a message
    // box, a modal dialog started by a step, a memory-size query).
    bool inTick = false;
    bool stepQueued = false;
    bool inDispatch = false;
    bool dispatchDeferred = false;
    bool inErrorPath = false;
};
