// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/pane_commands.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/computer_pane.h"
#include "explorer/core/phone_file_commands.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/phone_pane.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

// The sides are given references to the busy and phone members. Both are declared before pcSide
// and moSide, so they are constructed first.
PaneCommands::PaneCommands(ComputerPane& pcPane, PhonePane& moPane, PaneFocus& focus, const Controls& controls,
                           QObject* parent)
    : QObject(parent),
      focus(focus),
      controls(controls),
      pcSide(pcPane, focus, busy, phone),
      moSide(moPane, pcPane, phone) {
    // Both panes read the one busy state that RunCommand sets.
    pcPane.SetBusyState(&busy);
    moPane.SetBusyState(&busy);

    // Each row ties a flat button, and the matching Pop1 entry when there is one, to a command.
    // Edit has a button only.
    const struct {
        QPushButton* button;
        QAction* entry;
        PaneCommand command;
    } entries[] = {
        {controls.sbKopirovat, controls.pKopirovat, PaneCommand::Copy},
        {controls.sbEditovat, nullptr, PaneCommand::Edit},
        {controls.sbNacist, controls.pAktualizovat, PaneCommand::Refresh},
        {controls.sbPrejmenovat, controls.pPrejmenovat, PaneCommand::Rename},
        {controls.sbAdresar, controls.pNovyadresar, PaneCommand::NewFolder},
        {controls.sbSmazat, controls.pSmazat, PaneCommand::Delete},
    };
    for (const auto& e : entries) {
        // Copied into a local so that the lambda captures the value itself.
        const PaneCommand command = e.command;
        connect(e.button, &QPushButton::clicked, this, [this, command] { Run(command); });
        if (e.entry)
            connect(e.entry, &QAction::triggered, this, [this, command] { Run(command); });
    }
    // The menu shows the keys; the lists' key handler runs them.
    for (QAction* entry : controls.Pop1->actions())
        entry->setShortcutContext(Qt::WidgetShortcut);

    // For each side this sets the relayout callback and routes the list's keys through KeyPressed.
    // It also makes a double-click open and a selection change refresh the enabled states.
    for (PaneSide* side : std::initializer_list<PaneSide*>{&pcSide, &moSide}) {
        side->relayoutLists = [this] { RelayoutLists(); };
        PaneList* list = side->List();
        // The handler captures its own side, so list keys act on the list they were pressed in.
        // Menu keys still go to the active pane.
        list->keyHandler = [this, side](QKeyEvent* event) { return KeyPressed(*side, event); };
        // A double-click opens or enters, as Enter does.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [side] { side->Open(); });
        connect(list, &QTreeWidget::itemSelectionChanged, this, &PaneCommands::UpdateCommandStates);
    }
    connect(&focus, &PaneFocus::activated, this, &PaneCommands::UpdateCommandStates);
    connect(controls.Pop1, &QMenu::aboutToShow, this, &PaneCommands::UpdateCommandStates);
    connect(this, &PaneCommands::commandEnded, this, &PaneCommands::UpdateCommandStates);
    // Sets the first enabled states before any signal arrives.
    UpdateCommandStates();
}

PaneCommands::~PaneCommands() = default;

void PaneCommands::AttachPhone(PhoneCommandHost& host, const PhoneFolderModel& folder) {
    phone.host = &host;
    // Each call builds new file commands for the given host and folder, replacing any earlier
    // ones.
    phone.files = std::make_unique<PhoneFileCommands>(host, folder);
    UpdateCommandStates();
}

PaneSide& PaneCommands::Active() {
    if (focus.Active() == PaneFocus::Side::Phone)
        return moSide;
    return pcSide;
}

void PaneCommands::Run(PaneCommand command) { RunOn(Active(), command); }

bool PaneCommands::RunOn(PaneSide& side, PaneCommand command) {
    switch (command) {
    // Refresh does not go through RunCommand. It is skipped while busy, yet still reports the key
    // as handled, and it neither sets busy nor emits commandEnded.
    case PaneCommand::Refresh:
        if (!busy.active())
            side.Refresh();
        return true;
    // Returns true even when RunCommand drops the command as busy, so the key is used up either
    // way.
    case PaneCommand::Copy: RunCommand([&] { Copy(side); }); return true;
    // Edit, Open and Up return the side's own answer. False lets the list's default key handling
    // run.
    case PaneCommand::Edit: return side.Edit();
    case PaneCommand::Rename: RunCommand([&] { Rename(side); }); return true;
    case PaneCommand::NewFolder: RunCommand([&] { NewFolder(side); }); return true;
    case PaneCommand::Delete: RunCommand([&] { side.Delete(); }); return true;
    case PaneCommand::Install:
        if (controls.Instalovat)
            controls.Instalovat->trigger();
        return true;
    case PaneCommand::Open: return side.Open();
    case PaneCommand::Up: return side.GoUp();
    case PaneCommand::ToRightPane:
    case PaneCommand::ToLeftPane:
    case PaneCommand::ToOtherPane: return MoveFocus(side, command);
    }
    // Reached only for a value outside the enumeration.
    return false;
}

bool PaneCommands::KeyPressed(PaneSide& side, QKeyEvent* event) {
    // Menu keys come first and act on the active pane, whichever list got the key. The columns are
    // laid out again afterwards, since the command may have changed the rows.
    if (const std::optional<PaneCommand> command = MenuCommandOf(*event)) {
        Run(*command);
        RelayoutLists();
        return true;
    }
    // A side that takes no keys leaves every non-menu key to the widget.
    if (!side.TakesKeys())
        return false;
    const std::optional<PaneCommand> command = ListCommandOf(*event);
    const bool handled = command && RunOn(side, *command);
    // AfterKey is called for each key the side takes, whether or not a command handled it.
    side.AfterKey(event->key());
    return handled;
}

bool PaneCommands::MoveFocus(PaneSide& side, PaneCommand command) {
    // The computer pane is on the left, the phone pane on the right.
    const bool left = side.Which() == PaneFocus::Side::Computer;
    // Right in the computer pane, which is on the left, moves to the phone pane. Right in the
    // phone pane returns false, and so does Left in the computer pane. Tab always switches.
    if ((command == PaneCommand::ToRightPane && !left) || (command == PaneCommand::ToLeftPane && left))
        return false;
    focus.Activate(left ? PaneFocus::Side::Phone : PaneFocus::Side::Computer);
    return true;
}

void PaneCommands::RunCommand(const std::function<void()>& command) {
    // One command at a time: a key or a click that arrives while a copy
    // waits for the phone is dropped.
    if (busy.active())
        return;
    {
        // The scope marks the state busy until the block ends, and UpdateCommandStates then
        // disables every control. Only Chyba is caught here; any other exception leaves the block
        // and ends the scope on the way out.
        CommandBusy::Scope running(busy);
        UpdateCommandStates();
        try {
            command();
        } catch (const Chyba& error) {
            Prompt::current().showError(error.message());
        }
    }
    // Emitted after the scope has ended, even when the command raised Chyba. The connected
    // UpdateCommandStates therefore sees the state idle and enables the controls again.
    Q_EMIT commandEnded();
}

void PaneCommands::RelayoutLists() {
    pcSide.List()->LayoutColumns();
    moSide.List()->LayoutColumns();
}

void PaneCommands::Copy(PaneSide& side) {
    // Nothing is copied unless phone.Usable() holds.
    if (!phone.Usable())
        return;
    // "[..]" takes no part in the copy.
    const QList<PaneRow> rows = WithoutParent(side.SelectedRows());
    // With no row selected, the user is not asked.
    if (rows.isEmpty() || !Prompt::current().askYesNo(LanguageText(LangLine::AskCopy)))
        return;
    // The selection is cleared before the copy starts.
    side.List()->clearSelection();
    side.CopyToOtherSide(rows);
}

void PaneCommands::Rename(PaneSide& side) {
    // Exactly one row, and not "[..]".
    const QList<PaneRow> rows = side.SelectedRows();
    // Two selected rows, or only "[..]", do nothing.
    if (rows.size() != 1 || rows.first().kind == RowKind::Parent || !side.CanChangeEntries())
        return;
    const PaneRow row = rows.first();
    const std::optional<QString> answer =
        Prompt::current().askText(LanguageText(LangLine::NewNameFor) + row.name + QStringLiteral(": "), QString());
    // A cancelled prompt, an empty name, or a name that AcceptableOrSaid rejects leaves the entry
    // unchanged.
    if (answer && !answer->isEmpty() && AcceptableOrSaid(*answer))
        side.Rename(row, *answer);
    // Relaid out on every path after the checks above, renamed or not.
    RelayoutLists();
}

void PaneCommands::NewFolder(PaneSide& side) {
    if (!side.CanChangeEntries())
        return;
    const std::optional<QString> answer = Prompt::current().askText(LanguageText(LangLine::NewFolderName), QString());
    // A cancelled prompt reaches the side as an empty name; the side decides what that does.
    side.NewFolder(answer.value_or(QString()));
}

void PaneCommands::UpdateCommandStates() {
    // While a command runs, every control is disabled whatever the active side's states say.
    const bool idle = !busy.active();
    const CommandStates states = Active().States();
    const struct {
        QPushButton* button;
        QAction* entry;
        bool enabled;
    } controlStates[] = {
        {controls.sbNacist, controls.pAktualizovat, states.refresh},
        {controls.sbKopirovat, controls.pKopirovat, states.copy},
        {controls.sbEditovat, nullptr, states.edit},
        {controls.sbPrejmenovat, controls.pPrejmenovat, states.rename},
        {controls.sbAdresar, controls.pNovyadresar, states.newFolder},
        {controls.sbSmazat, controls.pSmazat, states.remove},
    };
    for (const auto& s : controlStates) {
        s.button->setEnabled(idle && s.enabled);
        if (s.entry)
            s.entry->setEnabled(idle && s.enabled);
    }
}
