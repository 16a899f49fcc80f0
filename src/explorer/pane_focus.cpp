// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/pane_focus.h"

#include "explorer/pane_list.h"
#include "explorer/path_bar.h"

// A click on a path bar, and a list's paneActivated (focus in or mouse press), each activate that
// pane.
PaneFocus::PaneFocus(PathBar* pcBar, PaneList* pcList, PathBar* moBar, PaneList* moList, QObject* parent)
    : QObject(parent), pcBar(pcBar), pcList(pcList), moBar(moBar), moList(moList) {
    connect(pcBar, &PathBar::clicked, this, [this] { Activate(Side::Computer); });
    connect(pcList, &PaneList::paneActivated, this, [this] { Activate(Side::Computer); });
    connect(moBar, &PathBar::clicked, this, [this] { Activate(Side::Phone); });
    connect(moList, &PaneList::paneActivated, this, [this] { Activate(Side::Phone); });
}

void PaneFocus::Activate(Side side) {
    const bool computer = side == Side::Computer;
    pcBar->SetActive(computer);
    moBar->SetActive(!computer);
    PaneList* list = computer ? pcList : moList;
    // The focus-in this causes comes back through paneActivated. By then the list has the focus,
    // so the second round stops here and activated is emitted again.
    if (!list->hasFocus())
        list->setFocus(Qt::OtherFocusReason);
    Q_EMIT activated(side);
}

// The active side is read back from the phone bar's state; no separate field keeps it.
PaneFocus::Side PaneFocus::Active() const { return moBar->IsActive() ? Side::Phone : Side::Computer; }
