// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/connector.h"
#include "link/link_interfaces.h"

#include <QDialog>

class LinkEngine;
class QLabel;
struct LinkState;

// The small modal dialog shown while connecting: what it does, the port and
// the speed. Its Connector opens the port and starts the OBEX set-up; the
// engine closes it through ConnectDialogHandle when the listing has arrived
// or the phone stayed silent. Closing it by hand counts as cancelled.
class TForm5 : public QDialog, public ConnectDialogHandle {
    Q_OBJECT
public:
    // `phoneList` shows the busy cursor while the top-level listing runs.
    TForm5(LinkState& state, LinkEngine& engine, QWidget* phoneList, QWidget* parent);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* rychlost;
    Connector connector;
    // The port-open attempts (the connector's).
    QTimer& Timer1;

    // Fills the labels and starts the attempts.
    void FormShow();

    // ConnectDialogHandle: ends the modal run with `result`.
    void close(int result) override;
    using QDialog::close;

    // The first result stands: a late close from the engine after the user
    // has closed the dialog changes nothing.
    void done(int result) override;
    // Closing by hand (the close button, Escape) cancels.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    LinkEngine& engine;
    QWidget* phoneList;
    bool ended = false;
};
