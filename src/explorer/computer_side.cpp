// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/computer_side.h"

#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/computer_pane.h"
#include "explorer/core/command_busy.h"
#include "explorer/core/computer_files.h"
#include "explorer/core/explorer_texts.h"
#include "explorer/core/phone_file_commands.h"
#include "explorer/desktop_launch.h"
#include "explorer/pane_list.h"

#include <QFileInfo>

ComputerSide::ComputerSide(ComputerPane& pcPane, const PaneFocus& focus, const CommandBusy& busy, PhoneReach& phone)
    : pcPane(pcPane), focus(focus), busy(busy), phone(phone) {}

PaneList* ComputerSide::List() const { return pcPane.listPC; }

QList<PaneRow> ComputerSide::SelectedRows() const { return pcPane.listPC->SelectedRows(); }

// Refresh and new folder are always on. Copy needs a usable phone and at least one selected row
// left after WithoutParent. Edit with nothing selected needs any row in the list; otherwise the
// first selected row must be a file. Rename needs exactly one selected row that is not "[..]".
// Delete needs a first selected row that is not "[..]".
CommandStates ComputerSide::States() const {
    const QList<PaneRow> selected = SelectedRows();
    CommandStates states;
    states.refresh = true;
    states.copy = phone.Usable() && !WithoutParent(selected).isEmpty();
    states.edit = selected.isEmpty() ? pcPane.listPC->topLevelItemCount() > 0 : selected.first().kind == RowKind::File;
    states.rename = selected.size() == 1 && selected.first().kind != RowKind::Parent;
    states.newFolder = true;
    states.remove = !selected.isEmpty() && selected.first().kind != RowKind::Parent;
    return states;
}

// Only Up and Down skip the relayout.
void ComputerSide::AfterKey(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        RelayoutLists();
}

void ComputerSide::Refresh() {
    // The folder is listed before the selector is rebuilt. pcPath is then not empty, so
    // BuildDriveList leaves it unchanged and keeps the chosen index.
    pcPane.PCFolderListing(pcPane.pcPath);
    pcPane.BuildDriveList();
}

bool ComputerSide::Open() {
    listPCDblClick(Origin::List);
    return true;
}

bool ComputerSide::Edit() {
    listPCDblClick(Origin::EditCommand);
    return true;
}

bool ComputerSide::GoUp() {
    pcPane.GoUp();
    return true;
}

void ComputerSide::listPCDblClick(Origin origin) {
    PaneList* listPC = pcPane.listPC;
    // Only while the computer list is the active one.
    if (busy.active() || focus.Active() == PaneFocus::Side::Phone || listPC->topLevelItemCount() == 0)
        return;
    // With nothing selected the first row is taken, so Enter in a freshly listed folder acts on
    // that row.
    if (listPC->selectedItems().isEmpty())
        listPC->SelectFirstRow();
    const std::optional<PaneRow> row = listPC->SelectedRow();
    if (!row)
        return;
    // From the list, folder and "[..]" rows are entered; from the edit command they only give a
    // notice.
    if (row->kind != RowKind::File) {
        if (origin == Origin::List)
            pcPane.EnterRow(*row);
        else
            Prompt::current().showInfo(LanguageText(LangLine::FolderNotEditable));
    } else {
        // A file row's caption is its entry name, so it joins pcPath directly.
        const QString path = JoinPath(pcPane.pcPath, row->name);
        if (origin == Origin::List) {
            if (!OpenWithDesktop(path))
                Prompt::current().showError(ExplorerText::CannotOpen(path));
        } else if (!StartTextEditor(path)) {
            Prompt::current().showError(ExplorerText::NoTextEditor());
        }
    }
    RelayoutLists();
}

void ComputerSide::CopyToOtherSide(const QList<PaneRow>& rows) { phone.files->CopyToPhone(pcPane.pcPath, rows); }

void ComputerSide::Delete() {
    const QList<PaneRow> selected = SelectedRows();
    if (selected.isEmpty() || selected.first().kind == RowKind::Parent)
        return;
    if (!Prompt::current().askYesNo(LanguageText(LangLine::AskDelete))) {
        pcPane.listPC->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The folder is kept before the loop, so the final listing shows the folder the rows came
    // from.
    const QString folder = pcPane.pcPath;
    for (const PaneRow& row : selected) {
        const QString path = JoinPath(folder, row.entryName());
        const QFileInfo info(path);
        // The entry must still be what the row showed; a link goes as a link.
        const bool kindHolds = info.isSymLink() || (row.kind == RowKind::Folder) == info.isDir();
        // A folder that fails stops the loop with a notice. A file that fails gives an error, and
        // the remaining rows are still tried. For example, a row shown as a folder that is now a
        // plain file fails kindHolds, and nothing after it is deleted.
        if (row.kind == RowKind::Folder) {
            // RemoveEntry returns the paths it could not remove, so any non-empty list counts as a
            // failure.
            if (!kindHolds || !RemoveEntry(path).isEmpty()) {
                Prompt::current().showInfo(LanguageText(LangLine::FolderNotDeleted));
                break;
            }
        } else if (!kindHolds || !RemoveEntry(path).isEmpty()) {
            Prompt::current().showError(row.name + LanguageText(LangLine::CannotDelete));
        }
    }
    // Listed again in any case, so that no row stands for an entry that has
    // gone.
    pcPane.PCFolderListing(folder);
}

void ComputerSide::Rename(const PaneRow& row, const QString& newName) {
    const QString folder = pcPane.pcPath;
    // Only Exists and BadName are reported; the folder is listed again after every outcome.
    switch (RenameEntry(folder, row.entryName(), newName)) {
    case RenameOutcome::Exists: Prompt::current().showError(ExplorerText::NameExists(newName)); break;
    case RenameOutcome::BadName: Prompt::current().showError(ExplorerText::InvalidName(newName)); break;
    case RenameOutcome::Done:
    case RenameOutcome::Failed: break;  // the list shows whether it happened
    }
    pcPane.PCFolderListing(folder);
}

void ComputerSide::NewFolder(const QString& name) {
    const QString folder = pcPane.pcPath;
    // An empty name creates nothing and lists nothing, but focus still returns to the list.
    if (!name.isEmpty()) {
        // CreateFolder runs only when AcceptableOrSaid returns true; a false result from
        // CreateFolder gives the error.
        if (AcceptableOrSaid(name) && !CreateFolder(folder, name))
            Prompt::current().showError(LanguageText(LangLine::FolderNotCreated));
        pcPane.PCFolderListing(folder);
    }
    pcPane.listPC->setFocus(Qt::OtherFocusReason);
}
