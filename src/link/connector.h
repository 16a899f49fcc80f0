// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <QTimer>
#include <cstdint>

class LinkEngine;
struct LinkState;

// What the connecting dialog does apart from showing itself: it tries to open
// the main port every 2 s, six times at most, and once the port is open
// either reports success at once (no file explorer: the port is all that is
// needed) or starts the OBEX set-up, whose top-level listing proves the link.
// The engine ends that part through the dialog's ConnectDialogHandle: the
// listing's end marker closes it with 1, a phone that answered neither AT
// command with 2.
class Connector : public QObject {
    Q_OBJECT
public:
    Connector(LinkState& state, LinkEngine& engine, QObject* parent = nullptr);

    // Port-open attempts, 2000 ms apart; the first at once.
    QTimer Timer1;
    // Failed attempts of this run; 0 again after a success or the give-up.
    std::int32_t openFailCount = 0;

    // The dialog is shown.
    void start();
    // The dialog closes, whichever way: the link goes idle.
    void stop();

Q_SIGNALS:
    // Close the dialog with `result` (1 done, 2 cancelled).
    void finished(int result);
    // The port is open and the OBEX set-up starts: the phone list is busy
    // until its listing arrives.
    void listingStarted();

private:
    void Timer1Timer();

    LinkState& link;
    LinkEngine& engine;
};
