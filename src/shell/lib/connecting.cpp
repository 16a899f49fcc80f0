// SPDX-License-Identifier: GPL-3.0-or-later
// Connecting to the phone and disconnecting from it: the connect menu entry.
#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/pane_list.h"
#include "link/windows/connect_dialog.h"
#include "link/connector.h"
#include "shell/lib/main_window.h"

#include <QAction>
#include <QPushButton>

void TForm3::Ostan1Click() {
    // The dialog is modal, but the entry can still be triggered from code
    // while it is shown.
    if (link.connectDialog)
        return;
    if (port.Connected())
        DisconnectFromPhone();
    else
        ConnectToPhone();
}

void TForm3::ConnectToPhone() {
    int result = 0;
    {
        TForm5 dialog(link, engine, ListMO, this);
        link.connectDialog = &dialog;
        // Only the file explorer needs the phone's file mode; the other tabs
        // talk AT commands, for which an open port is enough.
        if (visibleTab() != LinkTab::Explorer)
            link.opStep = LinkStep::PortOnly;
        result = dialog.exec();
        link.connectDialog = nullptr;
    }
    if (result != WindowResult::Done) {
        // The phone list was busy while the listing was awaited; it will not
        // come now.
        ListMO->unsetCursor();
        Prompt::current().showError(LanguageText(LangLine::CannotConnect));
        port.Close();
    } else {
        Pipojit1->setText(LanguageText(LangLine::Disconnect));
        SetStatusPanel(0, LanguageText(LangLine::Connected));
        SetStatusPanel(1, port.Port + QStringLiteral(" & ") + BaudRateText(port.baudRate));
        Button17->setEnabled(true);
    }
    // The phone pane has rows (or lost them): both panes lay out their
    // columns again.
    listPC->resize(listPC->width() + 1, listPC->height());
    listPC->resize(listPC->width() - 1, listPC->height());
    RelayoutLists();
}

void TForm3::DisconnectFromPhone() {
    // Nothing is sent: the phone notices nothing until the next session
    // begins with "+++". Closing the port ends the steps, the watchdog and
    // whatever was in flight.
    port.Close();
    setPhoneFavouritesEnabled(false);
    if (visibleTab() == LinkTab::Explorer) {
        clearPhoneList();
        focusComputerPane();
    }
    SetStatusPanel(0, LanguageText(LangLine::NotConnected));
    SetStatusPanel(1, LanguageText(LangLine::Offline));
    Pipojit1->setText(LanguageText(LangLine::Connect));
}
