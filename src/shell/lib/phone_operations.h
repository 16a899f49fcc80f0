// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "obex/phone_transfers.h"

class TForm3;

// The main window's side of the phone operations: it shows each transfer
// dialog over the window and tells the starters whether the phone folder is
// listed again after an operation.
class PhoneOperations : public TransferHost {
public:
    explicit PhoneOperations(TForm3& window);

    PhoneTransfers transfers;

    // TransferHost.
    bool linkOnline() const override;
    bool listAfterDelete() const override;
    bool listAfterUpload() const override;
    int runTransfer(TransferEngine& engine) override;
    void phonePathChanged() override;

private:
    TForm3& window;
};
