// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/phone_side.h"

#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/computer_pane.h"
#include "explorer/core/phone_file_commands.h"
#include "explorer/pane_list.h"
#include "explorer/phone_pane.h"

// Runs the pane commands on the phone pane. Rows come from the phone folder model through the
// list's selection indexes. Command states follow the reach's connection and whether the current
// folder lies below the top level. Copies, deletes, renames and new folders go to the phone-side
// commands, together with the computer pane's folder.
PhoneSide::PhoneSide(PhonePane& moPane, const ComputerPane& pcPane, PhoneReach& phone)
    : moPane(moPane), pcPane(pcPane), phone(phone) {}

PaneList* PhoneSide::List() const { return moPane.ListMO; }

QList<PaneRow> PhoneSide::SelectedRows() const {
    const QList<PaneRow>& rows = moPane.model.Rows();
    QList<PaneRow> selected;
    // Indexes past the end of the model's rows are skipped.
    for (const int i : moPane.ListMO->SelectedIndexes())
        if (i < rows.size())
            selected.append(rows.at(i));
    return selected;
}

CommandStates PhoneSide::States() const {
    const QList<PaneRow> selected = SelectedRows();
    const bool entries = !WithoutParent(selected).isEmpty();
    // Rename needs exactly one selected row that is not "[..]": selecting "[..]" alone makes both
    // entries and single false.
    const bool single = selected.size() == 1 && selected.first().kind != RowKind::Parent;
    const bool inFolder = CanChangeEntries();
    CommandStates states;
    states.refresh = phone.Connected();
    states.copy = phone.Usable() && entries;
    states.edit = false;
    states.rename = inFolder && single;
    states.newFolder = inFolder;
    states.remove = inFolder && entries;
    return states;
}

// With no tab check set, the list's keys always act.
bool PhoneSide::TakesKeys() const { return !explorerShown || explorerShown(); }

void PhoneSide::Refresh() { moPane.Refresh(); }

bool PhoneSide::Open() {
    // Returns true even when the double-click changes nothing, so Enter never falls through to the
    // list's own handling.
    moPane.ListMODblClick();
    return true;
}

void PhoneSide::CopyToOtherSide(const QList<PaneRow>& rows) { phone.files->CopyToComputer(pcPane.pcPath, rows); }

// Nothing is changed at the phone's top level, where only the memory roots
// are.
bool PhoneSide::CanChangeEntries() const { return phone.Usable() && moPane.BelowTopLevel(); }

void PhoneSide::Delete() {
    if (!CanChangeEntries())
        return;
    const QList<PaneRow> rows = WithoutParent(SelectedRows());
    if (rows.isEmpty())
        return;
    // On a refusal nothing is deleted; both lists are re-laid out and the command ends.
    if (!Prompt::current().askYesNo(LanguageText(LangLine::AskDeleteInPhone))) {
        RelayoutLists();
        return;
    }
    phone.files->Delete(pcPane.pcPath, rows);
}

void PhoneSide::Rename(const PaneRow& row, const QString& newName) { phone.files->Rename(row, newName); }

void PhoneSide::NewFolder(const QString& name) {
    // An empty name (nothing typed) is dropped without a message, and AcceptableOrSaid reports a
    // refused one; either way both lists are re-laid out.
    if (!name.isEmpty() && AcceptableOrSaid(name))
        phone.files->NewFolder(name);
    RelayoutLists();
}
