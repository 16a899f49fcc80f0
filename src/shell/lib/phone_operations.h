#pragma once
#include "link/link_interfaces.h"
#include "obex/phone_transfers.h"

class TForm3;

// The main window's side of the phone operations: it shows each transfer
// dialog over the window, tells the starters the computer folder and the
// selections, and runs the operations the link's step timer starts (steps 6
// to 9) on the phone pane's selected row.
class PhoneOperations : public TransferHost, public OperationSteps {
public:
    explicit PhoneOperations(TForm3& window);

    PhoneTransfers transfers;

    // TransferHost.
    bool linkOnline() const override;
    QString pcPath() const override;
    bool listAfterDelete() const override;
    bool listAfterUpload() const override;
    int runTransfer(TransferEngine& engine) override;
    void phonePathChanged() override;

    // OperationSteps.
    void deleteSelectedPhoneEntry() override;
    void NahratSoubor() override;
    void DownloadToPC() override;
    void sbPrejmenovatClick() override;

private:
    TForm3& window;
};
