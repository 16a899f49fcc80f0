// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/headless_link_view.h"
#include "link/link_engine.h"
#include "link/link_interfaces.h"
#include "link/link_state.h"
#include "obex/phone_transfers.h"
#include "obex/transfer_engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct CliContext;

// "mmc/Pictures/a.jpg" (or with "\") as the phone's path components. Refuses
// an empty path and the components "." and "..".
QStringList SplitPhonePath(const QString& path);

// The phone's file service for one command of the `telvorin` program: the
// link and the transfer dialog's engine on the terminal, with the progress
// of a transfer on standard error.
class PhoneFileSession : public TransferHost, public ListingSink {
public:
    explicit PhoneFileSession(CliContext& context);
    ~PhoneFileSession() override;

    LinkState state;
    HeadlessLinkView view;  // nothing of the window is on a terminal
    LinkEngine engine;
    PhoneTransfers transfers;

    void openPhoneFolder(const QStringList& components);
    // Runs `operation` (a starter); a failure becomes exit status 1 with one
    // message on standard error.
    int run(const std::function<void()>& operation);
    // Lists the open phone folder; its document is kept in `listing`.
    int listFolder();
    // Reads the two figures of both memories into `figures`.
    int readMemoryFigures();

    QByteArray listing;
    std::vector<MemoryFigureReply> figures;

    // TransferHost.
    bool linkOnline() const override { return true; }
    bool listAfterDelete() const override { return false; }
    bool listAfterUpload() const override { return false; }
    int runTransfer(TransferEngine& transfer) override;

    // ListingSink.
    void listingComplete(const QByteArray& document) override;
    void memoryFiguresKnown(Obex::MemoryRoot, std::uint32_t, std::uint32_t) override {}
    void topLevelReached() override {}
    void memoryRootEntered(const QString&) override {}

private:
    int runPurpose(const TransferRequest& request);
    CliContext& context;
};
