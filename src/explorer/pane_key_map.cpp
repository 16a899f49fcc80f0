// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/pane_key_map.h"

#include <QKeyEvent>

namespace {

// Menu keys are matched together with their modifiers. List keys are matched by the key alone.
enum class Scope { Menu, List };

// Each lookup takes the first row that matches. Delete appears twice, as F8 in the menu and as the
// Delete key in the list.
const struct {
    Scope scope;
    QKeyCombination key;
    PaneCommand command;
} KeyMap[] = {
    {Scope::Menu, Qt::Key_F5, PaneCommand::Refresh},
    {Scope::Menu, Qt::CTRL | Qt::Key_T, PaneCommand::Copy},
    {Scope::Menu, Qt::Key_F6, PaneCommand::Rename},
    {Scope::Menu, Qt::Key_F7, PaneCommand::NewFolder},
    {Scope::Menu, Qt::Key_F8, PaneCommand::Delete},
    {Scope::Menu, Qt::CTRL | Qt::Key_I, PaneCommand::Install},
    {Scope::List, Qt::Key_F4, PaneCommand::Edit},
    {Scope::List, Qt::Key_Return, PaneCommand::Open},
    {Scope::List, Qt::Key_Enter, PaneCommand::Open},
    {Scope::List, Qt::Key_Delete, PaneCommand::Delete},
    {Scope::List, Qt::Key_Backspace, PaneCommand::Up},
    {Scope::List, Qt::Key_Right, PaneCommand::ToRightPane},
    {Scope::List, Qt::Key_Left, PaneCommand::ToLeftPane},
    {Scope::List, Qt::Key_Tab, PaneCommand::ToOtherPane},
};

}  // namespace

std::optional<PaneCommand> MenuCommandOf(const QKeyEvent& event) {
    // The keypad's Enter and digits count as the main keys.
    const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
    for (const auto& binding : KeyMap)
        if (binding.scope == Scope::Menu && binding.key == pressed)
            return binding.command;
    return std::nullopt;
}

std::optional<PaneCommand> ListCommandOf(const QKeyEvent& event) {
    for (const auto& binding : KeyMap)
        if (binding.scope == Scope::List && binding.key.key() == event.key())
            return binding.command;
    return std::nullopt;
}

QKeySequence MenuKeyOf(PaneCommand command) {
    for (const auto& binding : KeyMap)
        if (binding.scope == Scope::Menu && binding.command == command)
            return QKeySequence(binding.key);
    return {};
}
