#include "explorer/pane_commands.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/computer_files.h"
#include "explorer/computer_pane.h"
#include "explorer/desktop_launch.h"
#include "explorer/explorer_texts.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/phone_commands.h"
#include "explorer/phone_pane.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

namespace {

bool HasEntryRow(const QList<PaneRow>& rows) {
    for (const PaneRow& row : rows)
        if (row.kind != RowKind::Parent)
            return true;
    return false;
}

QList<PaneRow> WithoutParent(QList<PaneRow> rows) {
    rows.removeIf([](const PaneRow& row) { return row.kind == RowKind::Parent; });
    return rows;
}

// Exactly one row, and not "[..]": what rename works on.
std::optional<PaneRow> SingleEntryRow(const PaneList* list) {
    const QList<PaneRow> rows = list->SelectedRows();
    if (rows.size() != 1 || rows.first().kind == RowKind::Parent)
        return std::nullopt;
    return rows.first();
}

}  // namespace

PaneCommands::PaneCommands(ComputerPane& pcPane, PhonePane& moPane, PaneFocus& focus, const Controls& controls,
                           QObject* parent)
    : QObject(parent),
      pcPane(pcPane),
      moPane(moPane),
      focus(focus),
      controls(controls),
      listPC(pcPane.listPC),
      ListMO(moPane.ListMO) {
    pcPane.SetBusyState(&busy);
    moPane.SetBusyState(&busy);

    connect(controls.sbKopirovat, &QPushButton::clicked, this, &PaneCommands::sbKopirovatClick);
    connect(controls.sbEditovat, &QPushButton::clicked, this, &PaneCommands::sbEditovatClick);
    connect(controls.sbNacist, &QPushButton::clicked, this, &PaneCommands::sbNacistClick);
    connect(controls.sbPrejmenovat, &QPushButton::clicked, this, &PaneCommands::sbPrejmenovatClick);
    connect(controls.sbAdresar, &QPushButton::clicked, this, &PaneCommands::sbAdresarClick);
    connect(controls.sbSmazat, &QPushButton::clicked, this, &PaneCommands::sbSmazatClick);
    connect(controls.pAktualizovat, &QAction::triggered, this, &PaneCommands::sbNacistClick);
    connect(controls.pKopirovat, &QAction::triggered, this, &PaneCommands::sbKopirovatClick);
    connect(controls.pPrejmenovat, &QAction::triggered, this, &PaneCommands::sbPrejmenovatClick);
    connect(controls.pNovyadresar, &QAction::triggered, this, &PaneCommands::sbAdresarClick);
    connect(controls.pSmazat, &QAction::triggered, this, &PaneCommands::sbSmazatClick);
    // The menu shows the keys; the lists' key handler runs them.
    for (QAction* entry : controls.Pop1->actions())
        entry->setShortcutContext(Qt::WidgetShortcut);

    // A double-click on a file opens it; on a folder it enters it.
    disconnect(listPC, &QTreeWidget::itemDoubleClicked, &pcPane, nullptr);
    connect(listPC, &QTreeWidget::itemDoubleClicked, this, [this] { listPCDblClick(Origin::List); });
    listPC->keyHandler = [this](QKeyEvent* event) { return MatchPop1Shortcut(event) || listPCKeyDown(event); };
    ListMO->keyHandler = [this](QKeyEvent* event) { return MatchPop1Shortcut(event) || ListMOKeyDown(event); };

    for (PaneList* list : {listPC, ListMO})
        connect(list, &QTreeWidget::itemSelectionChanged, this, &PaneCommands::UpdateCommandStates);
    connect(&focus, &PaneFocus::activated, this, &PaneCommands::UpdateCommandStates);
    connect(controls.Pop1, &QMenu::aboutToShow, this, &PaneCommands::UpdateCommandStates);
    connect(this, &PaneCommands::commandEnded, this, &PaneCommands::UpdateCommandStates);
    UpdateCommandStates();
}

bool PaneCommands::PhoneActive() const { return focus.Active() == PaneFocus::Side::Phone; }

bool PaneCommands::Connected() const { return phoneConnected && phoneConnected(); }

void PaneCommands::RunCommand(const std::function<void()>& command) {
    // One command at a time: a key or a click that arrives while a copy
    // waits for the phone is dropped.
    if (busy.active())
        return;
    {
        CommandBusy::Scope running(busy);
        UpdateCommandStates();
        try {
            command();
        } catch (const Chyba& error) {
            Prompt::current().showError(error.message());
        }
    }
    Q_EMIT commandEnded();
}

void PaneCommands::RelayoutLists() {
    listPC->LayoutColumns();
    ListMO->LayoutColumns();
}

bool PaneCommands::MatchPop1Shortcut(QKeyEvent* event) {
    const QKeySequence pressed(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    const struct {
        QAction* entry;
        void (PaneCommands::*run)();
    } own[] = {
        {controls.pAktualizovat, &PaneCommands::sbNacistClick},  {controls.pKopirovat, &PaneCommands::sbKopirovatClick},
        {controls.pPrejmenovat, &PaneCommands::sbPrejmenovatClick}, {controls.pNovyadresar, &PaneCommands::sbAdresarClick},
        {controls.pSmazat, &PaneCommands::sbSmazatClick},
    };
    for (QAction* entry : controls.Pop1->actions()) {
        if (entry->isSeparator() || entry->shortcut().isEmpty() || entry->shortcut() != pressed)
            continue;
        // A matching key runs its command even while the entry is disabled;
        // the command itself checks whether it can act.
        bool ran = false;
        for (const auto& o : own)
            if (o.entry == entry) {
                (this->*o.run)();
                ran = true;
            }
        if (!ran)
            entry->trigger();
        RelayoutLists();
        return true;
    }
    return false;
}

bool PaneCommands::listPCKeyDown(QKeyEvent* event) {
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_F4: listPCDblClick(Origin::EditCommand); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: listPCDblClick(Origin::List); break;
    case Qt::Key_Delete: RunCommand([this] { DeleteOnComputer(); }); break;
    case Qt::Key_Backspace: pcPane.GoUp(); break;
    case Qt::Key_Right:
    case Qt::Key_Tab: focus.Activate(PaneFocus::Side::Phone); break;
    default: handled = false;
    }
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        RelayoutLists();
    return handled;
}

bool PaneCommands::ListMOKeyDown(QKeyEvent* event) {
    if (explorerShown && !explorerShown())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ListMO->SelectedRow())
            moPane.ListMODblClick();
        return true;
    case Qt::Key_Delete:
        RunCommand([this] {
            if (!phoneSide || !Connected() || !moPane.BelowTopLevel())
                return;
            const QList<PaneRow> rows = WithoutParent(ListMO->SelectedRows());
            if (rows.isEmpty())
                return;
            if (!Prompt::current().askYesNo(LanguageText(LangLine::AskDeleteInPhone))) {
                RelayoutLists();
                return;
            }
            phoneSide->Delete(rows);
        });
        return true;
    case Qt::Key_Left:
    case Qt::Key_Tab: focus.Activate(PaneFocus::Side::Computer); return true;
    default: return false;
    }
}

void PaneCommands::sbNacistClick() {
    if (busy.active())
        return;
    if (PhoneActive()) {
        moPane.Refresh();
        return;
    }
    pcPane.PCFolderListing(pcPane.pcPath);
    pcPane.BuildDriveList();
}

void PaneCommands::sbKopirovatClick() {
    RunCommand([this] {
        if (!phoneSide || !Connected())
            return;
        if (PhoneActive()) {
            const QList<PaneRow> rows = WithoutParent(ListMO->SelectedRows());
            if (rows.isEmpty() || !Prompt::current().askYesNo(LanguageText(LangLine::AskCopy)))
                return;
            ListMO->clearSelection();
            phoneSide->CopyToComputer(pcPane.pcPath, rows);
        } else {
            CopyToPhone();
        }
    });
}

void PaneCommands::CopyToPhone() {
    // "[..]" takes no part in the copy.
    const QList<PaneRow> rows = WithoutParent(listPC->SelectedRows());
    if (rows.isEmpty() || !Prompt::current().askYesNo(LanguageText(LangLine::AskCopy)))
        return;
    listPC->clearSelection();
    phoneSide->CopyToPhone(pcPane.pcPath, rows);
}

void PaneCommands::sbEditovatClick() { listPCDblClick(Origin::EditCommand); }

void PaneCommands::listPCDblClick(Origin origin) {
    if (busy.active() || PhoneActive() || listPC->topLevelItemCount() == 0)
        return;
    if (listPC->selectedItems().isEmpty())
        listPC->SelectFirstRow();
    const std::optional<PaneRow> row = listPC->SelectedRow();
    if (!row)
        return;
    if (row->kind != RowKind::File) {
        if (origin == Origin::List)
            pcPane.EnterRow(*row);
        else
            Prompt::current().showInfo(LanguageText(LangLine::FolderNotEditable));
    } else {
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

void PaneCommands::sbSmazatClick() {
    if (PhoneActive()) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        ListMOKeyDown(&del);
    } else {
        RunCommand([this] { DeleteOnComputer(); });
    }
}

void PaneCommands::DeleteOnComputer() {
    const QList<PaneRow> selected = listPC->SelectedRows();
    if (selected.isEmpty() || selected.first().kind == RowKind::Parent)
        return;
    if (!Prompt::current().askYesNo(LanguageText(LangLine::AskDelete))) {
        listPC->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString folder = pcPane.pcPath;
    for (const PaneRow& row : selected) {
        const QString path = JoinPath(folder, row.entryName());
        const QFileInfo info(path);
        // The entry must still be what the row showed; a link goes as a link.
        const bool kindHolds = info.isSymLink() || (row.kind == RowKind::Folder) == info.isDir();
        if (row.kind == RowKind::Folder) {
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

void PaneCommands::sbPrejmenovatClick() {
    RunCommand([this] {
        const bool phone = PhoneActive();
        const std::optional<PaneRow> row = SingleEntryRow(phone ? ListMO : listPC);
        if (!row || (phone && (!phoneSide || !Connected() || !moPane.BelowTopLevel())))
            return;
        const std::optional<QString> answer =
            Prompt::current().askText(LanguageText(LangLine::NewNameFor) + row->name + QStringLiteral(": "), QString());
        if (answer && !answer->isEmpty()) {
            if (!IsAcceptableEntryName(*answer))
                Prompt::current().showError(ExplorerText::InvalidName(*answer));
            else if (phone)
                phoneSide->Rename(*row, *answer);
            else
                RenameOnComputer(*row, *answer);
        }
        RelayoutLists();
    });
}

void PaneCommands::RenameOnComputer(const PaneRow& row, const QString& newName) {
    const QString folder = pcPane.pcPath;
    switch (RenameEntry(folder, row.entryName(), newName)) {
    case RenameOutcome::Exists: Prompt::current().showError(ExplorerText::NameExists(newName)); break;
    case RenameOutcome::BadName: Prompt::current().showError(ExplorerText::InvalidName(newName)); break;
    case RenameOutcome::Done:
    case RenameOutcome::Failed: break;  // the list shows whether it happened
    }
    pcPane.PCFolderListing(folder);
}

void PaneCommands::sbAdresarClick() {
    RunCommand([this] {
        const bool phone = PhoneActive();
        if (phone && (!phoneSide || !Connected() || !moPane.BelowTopLevel()))
            return;
        const std::optional<QString> answer =
            Prompt::current().askText(LanguageText(LangLine::NewFolderName), QString());
        const QString name = answer.value_or(QString());
        if (phone) {
            if (!name.isEmpty()) {
                if (IsAcceptableEntryName(name))
                    phoneSide->NewFolder(name);
                else
                    Prompt::current().showError(ExplorerText::InvalidName(name));
            }
            RelayoutLists();
        } else {
            NewFolderOnComputer(name);
        }
    });
}

void PaneCommands::NewFolderOnComputer(const QString& name) {
    const QString folder = pcPane.pcPath;
    if (!name.isEmpty()) {
        if (!IsAcceptableEntryName(name))
            Prompt::current().showError(ExplorerText::InvalidName(name));
        else if (!CreateFolder(folder, name))
            Prompt::current().showError(LanguageText(LangLine::FolderNotCreated));
        pcPane.PCFolderListing(folder);
    }
    listPC->setFocus(Qt::OtherFocusReason);
}

void PaneCommands::UpdateCommandStates() {
    const bool idle = !busy.active();
    const bool phone = PhoneActive();
    const bool phoneUsable = phoneSide && Connected();
    PaneList* list = phone ? ListMO : listPC;
    const QList<PaneRow> selected = list->SelectedRows();
    const bool entries = HasEntryRow(selected);
    const bool single = SingleEntryRow(list).has_value();

    bool refresh, copy, edit, rename, newFolder, remove;
    if (phone) {
        const bool inFolder = phoneUsable && moPane.BelowTopLevel();
        refresh = Connected();
        copy = phoneUsable && entries;
        edit = false;
        rename = inFolder && single;
        newFolder = inFolder;
        remove = inFolder && entries;
    } else {
        refresh = true;
        copy = phoneUsable && entries;
        edit = selected.isEmpty() ? listPC->topLevelItemCount() > 0 : selected.first().kind == RowKind::File;
        rename = single;
        newFolder = true;
        remove = !selected.isEmpty() && selected.first().kind != RowKind::Parent;
    }
    const struct {
        QPushButton* button;
        QAction* entry;
        bool enabled;
    } states[] = {
        {controls.sbNacist, controls.pAktualizovat, refresh},  {controls.sbKopirovat, controls.pKopirovat, copy},
        {controls.sbEditovat, nullptr, edit},                  {controls.sbPrejmenovat, controls.pPrejmenovat, rename},
        {controls.sbAdresar, controls.pNovyadresar, newFolder}, {controls.sbSmazat, controls.pSmazat, remove},
    };
    for (const auto& s : states) {
        s.button->setEnabled(idle && s.enabled);
        if (s.entry)
            s.entry->setEnabled(idle && s.enabled);
    }
}
