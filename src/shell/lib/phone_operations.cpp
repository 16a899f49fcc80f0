// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/phone_operations.h"

#include "explorer/pane_commands.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"
#include "obex/windows/transfer_dialog.h"
#include "shell/lib/main_window.h"

PhoneOperations::PhoneOperations(TForm3& window) : transfers(window.link, window.engine, *this), window(window) {}

bool PhoneOperations::linkOnline() const { return window.port.Connected(); }

bool PhoneOperations::listAfterDelete() const {
    // A pane command lists the folder itself once all its entries are done.
    if (window.paneCommands->busy.active())
        return false;
    return window.ListMO->selectedItems().size() < 2;
}

bool PhoneOperations::listAfterUpload() const {
    if (window.paneCommands->busy.active())
        return false;
    // A folder's files, or several selected files: only the last lists. The
    // row's kind tells a folder, not its caption: a file may be named
    // "[notes]".
    const QList<PaneRow> selected = window.listPC->SelectedRows();
    if (selected.size() > 1)
        return false;
    return selected.isEmpty() || selected.first().kind == RowKind::File;
}

int PhoneOperations::runTransfer(TransferEngine& engine) {
    TForm6 dialog(engine, &window);
    return dialog.run();
}

void PhoneOperations::phonePathChanged() { window.sMOCesta->setText(window.link.moPath.text()); }
