// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/pane_side.h"

class CommandBusy;
class ComputerPane;

// The computer pane's side of the commands: straight on the file system.
class ComputerSide : public PaneSide {
public:
    ComputerSide(ComputerPane& pcPane, const PaneFocus& focus, const CommandBusy& busy, PhoneReach& phone);

    PaneFocus::Side Which() const override { return PaneFocus::Side::Computer; }
    PaneList* List() const override;
    QList<PaneRow> SelectedRows() const override;
    CommandStates States() const override;
    void AfterKey(int key) override;

    void Refresh() override;
    bool Open() override;
    bool Edit() override;
    bool GoUp() override;
    void CopyToOtherSide(const QList<PaneRow>& rows) override;
    bool CanChangeEntries() const override { return true; }
    void Delete() override;
    void Rename(const PaneRow& row, const QString& newName) override;
    void NewFolder(const QString& name) override;

private:
    // Double-click or Enter (the list) or F4 and the edit button (the edit
    // command): a folder is entered or refused, a file opened or edited.
    enum class Origin { List, EditCommand };
    void listPCDblClick(Origin origin);

    ComputerPane& pcPane;
    const PaneFocus& focus;
    const CommandBusy& busy;
    PhoneReach& phone;
};
