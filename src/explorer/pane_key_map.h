// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QKeySequence>
#include <optional>

class QKeyEvent;

// What a key, a button under the panes or a context-menu entry asks of the
// pane commands.
enum class PaneCommand {
    Refresh,
    Copy,
    Edit,
    Rename,
    NewFolder,
    Delete,
    Install,
    Open,
    Up,
    ToRightPane,
    ToLeftPane,
    ToOtherPane,
};

// The one key map of both file lists. The keys of the context menu `Pop1`
// come first: they act on the active pane and run their command even while
// its entry is disabled. The other keys belong to the list they are pressed
// in, whatever their modifiers.
std::optional<PaneCommand> MenuCommandOf(const QKeyEvent& event);
std::optional<PaneCommand> ListCommandOf(const QKeyEvent& event);
// The key `Pop1` shows beside the entry of `command`; empty for a command
// that has no entry there.
QKeySequence MenuKeyOf(PaneCommand command);
