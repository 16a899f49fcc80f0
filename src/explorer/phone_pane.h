// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/core/phone_folder_model.h"
#include "explorer/elided_label.h"

#include <QObject>
#include <QString>

class CommandBusy;
class PaneFocus;
class PaneList;
class PathBar;
class PhoneLink;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The right half of the file explorer: the phone-model selector, the memory
// label, the path bar, the navigation buttons and the list of one folder of
// the phone. The list draws the phone folder model, which the phone's folder
// listing fills; the controls are children of the explorer tab, which lays
// them out.
//
// Every move between folders starts a whole new listing: the step timer
// leaves and re-enters the phone's file mode, connects, enters the
// components of the path one by one from the top level and asks for the
// listing. Nothing is entered relative to the previous folder.
class PhonePane : public QObject {
    Q_OBJECT
public:
    explicit PhonePane(QWidget* tab);

    // The link the pane lists through, and the shared active-pane handling.
    void AttachLink(PhoneLink* phone, PaneFocus* focus);
    // While a pane command runs, the user cannot move to another folder.
    void SetBusyState(const CommandBusy* busy) { commandBusy = busy; }

    QComboBox* Combo2;
    ElidedLabel* Label2;
    QPushButton* Button3;
    QPushButton* Button5;
    PathBar* sMOCesta;
    QPushButton* Button17;
    PaneList* ListMO;

    // The rows of the folder shown, their path and the listing state.
    PhoneFolderModel model;

    // Double-click (and Enter) on a row: a folder is entered, "[..]" goes up;
    // a file row changes nothing.
    void ListMODblClick();
    // Enters the subfolder `name` of the current folder (also for a running
    // copy, which the busy state does not stop).
    void EnterSubfolder(const QString& name);
    // Leaves the current folder for its parent; with `list` the parent is
    // listed, otherwise only the path changes (a copy going on in it).
    void LeaveSubfolder(bool list);
    // Goes to the folder named by `components` from the top level, with a
    // whole new walk; false (nothing changed) while the link or a command is
    // busy or the port is closed.
    bool GoToFolder(const QStringList& components);
    // The same for a running command: no busy check.
    void ListFolder(const QStringList& components);
    // How many listings the list has shown so far.
    int ListingsShown() const { return model.ListingsDone(); }
    // The current folder's components from the memory root down.
    QStringList CurrentPath() const;
    // True while the current folder lies below the phone's top level.
    bool BelowTopLevel() const;
    // To the phone's top level.
    void Button3Click();
    // Up one folder.
    void Button5Click();
    // Lists the current folder again (the refresh command), when connected.
    void Refresh();

    // "mmc\Pictures\" for the path mmc, Pictures; empty at the top level.
    static QString PathText(const QStringList& moPath);

private:
    void ActivatePane();
    void StartListing();

    bool Blocked() const;

    const CommandBusy* commandBusy = nullptr;
    PhoneLink* link = nullptr;
    PaneFocus* focusGroup = nullptr;
};
