// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/core/pane_rows.h"
#include "explorer/pane_focus.h"

#include <QList>
#include <functional>
#include <memory>

class PaneList;
class PhoneCommandHost;
class PhoneFileCommands;

// The phone as both sides of the commands reach it: nothing until a link is
// attached.
struct PhoneReach {
    PhoneReach();
    ~PhoneReach();
    PhoneCommandHost* host = nullptr;
    std::unique_ptr<PhoneFileCommands> files;

    bool Connected() const;
    // The phone-side commands can run.
    bool Usable() const { return files && Connected(); }
};

// Which commands can act now in one pane.
struct CommandStates {
    bool refresh = false;
    bool copy = false;
    bool edit = false;
    bool rename = false;
    bool newFolder = false;
    bool remove = false;
};

// One file pane as the pane commands see it. The computer side works on the
// file system here, the phone side through the phone-side commands; the
// pane commands pick the side and call it, and never ask which it is.
class PaneSide {
public:
    virtual ~PaneSide() = default;

    virtual PaneFocus::Side Which() const = 0;
    virtual PaneList* List() const = 0;
    // The selected rows in list order, as the pane's listing gave them.
    virtual QList<PaneRow> SelectedRows() const = 0;
    virtual CommandStates States() const = 0;

    // Whether the list's own keys act now.
    virtual bool TakesKeys() const { return true; }
    // Called after every key the list's handler has seen.
    virtual void AfterKey(int key) { (void)key; }

    virtual void Refresh() = 0;
    // Enter or double-click on the selection. Open, Edit and GoUp return
    // false when the pane has no such command (the key goes on to the list).
    virtual bool Open() = 0;
    virtual bool Edit() = 0;
    virtual bool GoUp() = 0;
    // Copies the confirmed rows to the other side.
    virtual void CopyToOtherSide(const QList<PaneRow>& rows) = 0;
    // Whether entries can be renamed, deleted or made here now.
    virtual bool CanChangeEntries() const = 0;
    // Asks and deletes the selection.
    virtual void Delete() = 0;
    virtual void Rename(const PaneRow& row, const QString& newName) = 0;
    // `name` as typed: empty when the user gave none.
    virtual void NewFolder(const QString& name) = 0;

    // Both lists re-lay out their columns.
    std::function<void()> relayoutLists;

protected:
    void RelayoutLists() const {
        if (relayoutLists)
            relayoutLists();
    }
};

// `rows` without "[..]".
QList<PaneRow> WithoutParent(QList<PaneRow> rows);
// True when `name` may be given to an entry; otherwise the user is told.
bool AcceptableOrSaid(const QString& name);
