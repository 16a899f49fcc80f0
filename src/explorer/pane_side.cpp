// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/pane_side.h"

#include "common/prompt.h"
#include "explorer/core/computer_files.h"
#include "explorer/core/explorer_texts.h"
#include "explorer/core/phone_command_host.h"
#include "explorer/core/phone_file_commands.h"

// Shared pieces of the pane sides. The phone reach counts as connected only when it has a host and
// that host reports a link. The two helpers drop the "[..]" row and check a name for a new entry,
// telling the user when the name is refused.
PhoneReach::PhoneReach() = default;
PhoneReach::~PhoneReach() = default;

bool PhoneReach::Connected() const { return host && host->Connected(); }

QList<PaneRow> WithoutParent(QList<PaneRow> rows) {
    rows.removeIf([](const PaneRow& row) { return row.kind == RowKind::Parent; });
    return rows;
}

bool AcceptableOrSaid(const QString& name) {
    if (IsAcceptableEntryName(name))
        return true;
    Prompt::current().showError(ExplorerText::InvalidName(name));
    return false;
}
