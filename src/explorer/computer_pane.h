// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/elided_label.h"
#include "explorer/core/pane_rows.h"

#include <QObject>
#include <QString>
#include <cstdint>

class CommandBusy;
class PaneFocus;
class PaneList;
class PathBar;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The left half of the file explorer: the volume selector, the free-space
// label, the path bar, the navigation buttons and the list of one folder of
// the computer. The controls are children of the explorer tab, which lays
// them out.
class ComputerPane : public QObject {
    Q_OBJECT
public:
    explicit ComputerPane(QWidget* tab);

    // Activation of the computer pane goes through the shared active-pane
    // handling once both panes exist.
    void SetFocusGroup(PaneFocus* focus) { focusGroup = focus; }
    // While a pane command runs, the user cannot move to another folder.
    void SetBusyState(const CommandBusy* busy) { commandBusy = busy; }

    QComboBox* Combo1;
    ElidedLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;
    PathBar* sPCCesta;
    QPushButton* Button16;
    PaneList* listPC;

    // The current folder, ending with "/" once listed; empty before the first
    // volume list is built.
    QString pcPath;

    // Lists `path` (or its parent when it ends with "/..") and makes it the
    // current folder.
    void PCFolderListing(const QString& path);
    // Rebuilds the volume selector from the language table; the first fixed
    // volume becomes the current folder when none is set.
    void BuildDriveList();
    // Free and total space of the current volume into Label1; start-up rounds
    // to whole KiB, a choice in the selector truncates.
    enum class KibRounding { Nearest, Truncate };
    void ShowDriveSpace(KibRounding rounding);

    void Combo1Select(int index);
    void Button1Click();
    void Button2Click();
    // Backspace: up one folder, unless the current folder is a volume root.
    void GoUp();
    // A folder row is entered, "[..]" goes up, a file row changes nothing.
    void EnterRow(const PaneRow& row);

private:
    void ActivatePane();
    bool Blocked() const;

    PaneFocus* focusGroup = nullptr;
    const CommandBusy* commandBusy = nullptr;
};

// Bytes in whole KiB: to the nearest (ties to even) or truncated.
std::int64_t KibOf(std::int64_t bytes, ComputerPane::KibRounding rounding);
