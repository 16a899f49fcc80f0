// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/pane_side.h"

class ComputerPane;
class PhonePane;

// The phone pane's side of the commands: rows from the phone folder model,
// every change through the phone-side commands.
class PhoneSide : public PaneSide {
public:
    PhoneSide(PhonePane& moPane, const ComputerPane& pcPane, PhoneReach& phone);

    // Whether the file explorer tab is the one shown: the list's own keys
    // act only then.
    std::function<bool()> explorerShown;

    PaneFocus::Side Which() const override { return PaneFocus::Side::Phone; }
    PaneList* List() const override;
    QList<PaneRow> SelectedRows() const override;
    CommandStates States() const override;
    bool TakesKeys() const override;

    void Refresh() override;
    bool Open() override;
    bool Edit() override { return false; }
    bool GoUp() override { return false; }
    void CopyToOtherSide(const QList<PaneRow>& rows) override;
    bool CanChangeEntries() const override;
    void Delete() override;
    void Rename(const PaneRow& row, const QString& newName) override;
    void NewFolder(const QString& name) override;

private:
    PhonePane& moPane;
    const ComputerPane& pcPane;
    PhoneReach& phone;
};
