#pragma once
#include "link/link_interfaces.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "obex/codec/obex_response_reader.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

// The request/response loop with the phone on the main channel: the send
// routines, the receive dispatcher, the step timer, the watchdog and the one
// error path. While a transfer dialog is open, sends and receives go through
// its channel and its watchdog instead.
//
// Step table of `Timer` (one step per answered or timed-out command):
//   0 idle (the timer stops itself)     5 GET folder listing
//   1 "+++", pause, "AT^SQWE=0"         6 delete the selected phone entry
//   2 "AT^SQWE=3"                       7 upload
//   3 OBEX CONNECT                      8 download the selected phone file
//   4 SETPATH walk, one per tick        9 rename
// 66 (connecting without the explorer) and 90-93 (memory-size queries) are
// driven elsewhere; the timer does nothing for them.
class LinkEngine : public QObject {
    Q_OBJECT
public:
    LinkEngine(LinkState& state, LinkView& view, QObject* parent = nullptr);
    ~LinkEngine() override;

    void setListingSink(ListingSink* sink) { listingSink = sink; }
    void setOperationSteps(OperationSteps* steps) { operationSteps = steps; }
    void setSmsLineSink(SmsLineSink* sink) { smsSink = sink; }

    LinkState& state() { return link; }

    // The main window's channel.
    SerialChannel port{SerialChannel::Kind::Main};
    // Step timer, 20 ms.
    QTimer Timer;
    // Watchdog: 3500 ms for the first silence, 3000 ms after.
    QTimer Timer9;

    // Sends one AT command (without the line end); does nothing while the
    // previous command is unanswered.
    void posliStr(const QByteArray& command);
    // Sends one OBEX packet; does nothing while the previous command is
    // unanswered, but arms the watchdog in any case.
    void Posli(const QByteArray& packet);
    // The receive handler of the main channel; also called with the number
    // of waiting bytes by the watchdog, the memory-size queries, the transfer
    // dialog and the SMS sender. Any count, 0 included.
    void PortRxChar(int count);
    // The error path: takes the link offline and tells the user.
    void VyvolejVyjimku(const QString& message);
    // Sends the SETPATH request entering `name` (nothing for an empty name).
    void PruchodOBEX(const QString& name);
    // One step of the SETPATH walk down `moPath`.
    void MOFolderListing();
    // Asks for the listing of the current folder, with an empty buffer.
    void requestFolderListing();
    // Writes an OBEX packet on the channel in use (a memory-size query, for
    // instance) without touching the step.
    void writeObexPacket(const QByteArray& packet);
    // The main window shows another tab.
    void tabShown(LinkTab tab);

    // The transfer dialog's channel while one is open, else the main one.
    SerialChannel& channelInUse();

private:
    void TimerTimer();
    void Timer9Timer();
    void runOperationStep();
    void dispatch(int count);
    void dispatchExplorer(int count);
    void receiveListing(const QByteArray& s);
    void completeListing();
    void dispatchSms(int count);
    void sendCommandLine(SerialChannel& channel, const QByteArray& command, QTimer* watchdogBeforeCommand);
    void writeObex(SerialChannel& channel, const QByteArray& packet);

    LinkState& link;
    LinkView& view;
    ListingSink* listingSink = nullptr;
    OperationSteps* operationSteps = nullptr;
    SmsLineSink* smsSink = nullptr;

    // The answer to the GET folder-listing request comes as OBEX response
    // packets split across receive events anywhere; the reader reassembles
    // them, so a part is asked for once per packet and no header byte ends
    // up in the document.
    ObexResponseReader listingReader;
    bool listingActive = false;

    // Guards against handlers re-entered from a nested event loop (a message
    // box, a modal dialog started by a step).
    bool inTick = false;
    bool inDispatch = false;
    bool dispatchDeferred = false;
    bool inErrorPath = false;
};
