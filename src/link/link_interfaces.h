// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "obex/codec/obex_requests.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class QTimer;
class SerialChannel;

// The link reaches the screen and the subsystems above it only through these
// interfaces; the main window and the dialogs implement them.

enum class LinkTab { Explorer, Sms, Other };

// The main window as the link sees it.
class LinkView {
public:
    virtual ~LinkView() = default;
    virtual LinkTab visibleTab() const = 0;
    // Panel 0: connection state; panel 1: port and speed, or "Offline".
    virtual void setStatusPanel(int panel, const QString& text) = 0;
    virtual void setConnectCaption(const QString& text) = 0;
    virtual void clearPhoneList() = 0;
    // The phone pane's root and parent buttons (Button3, Button5) and the
    // last entry of the phone favourites menu.
    virtual void setPhoneNavigationEnabled(bool enabled) = 0;
    // The phone favourites button (Button17).
    virtual void setPhoneFavouritesEnabled(bool enabled) = 0;
    virtual void focusComputerPane() = 0;
};

// The connecting dialog while it is shown. close() ends its modal run with
// `result` (1 done, 2 cancelled); it must not destroy the dialog at once.
class ConnectDialogHandle {
public:
    virtual ~ConnectDialogHandle() = default;
    virtual void close(int result) = 0;
};

// The transfer dialog while it is shown: its channel, its step timer and its
// watchdog, through which the link routes its sends and receives.
class TransferDialogHandle {
public:
    virtual ~TransferDialogHandle() = default;
    virtual SerialChannel& ComPort1() = 0;
    virtual QTimer& Timer1() = 0;
    virtual QTimer& TimerOK() = 0;
    // Ends the dialog's modal run with `result`; must not destroy it at once.
    virtual void close(int result) = 0;
};

// The phone pane's listing and the memory label.
class ListingSink {
public:
    virtual ~ListingSink() = default;
    // The whole folder-listing document has arrived (the phone list has
    // been cleared and the step timer enabled).
    virtual void listingComplete(const QByteArray& document) = 0;
    // Both size figures of a memory have arrived: its free bytes and its
    // total.
    virtual void memoryFiguresKnown(Obex::MemoryRoot root, std::uint32_t freeBytes, std::uint32_t total) = 0;
    // The SETPATH walk found the phone's top level (no path to enter).
    virtual void topLevelReached() = 0;
    // The walk has entered a memory root ("mmc" or "user") and the listing
    // comes next: the moment for the memory-size queries.
    virtual void memoryRootEntered(const QString& root) = 0;
};

// The SMS tab. It runs AT exchanges of its own, each answer read to its
// final result line, so every byte that arrives while it is shown is its.
class SmsLineSink {
public:
    virtual ~SmsLineSink() = default;
    virtual void smsBytesReceived(const QByteArray& bytes) = 0;
};
