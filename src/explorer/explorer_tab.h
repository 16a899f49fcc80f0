// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/pane_commands.h"

#include <QWidget>
#include <memory>

class ComputerPane;
class FavouriteFolders;
class LinkEngine;
class PaneFocus;
class PaneList;
class PhoneLink;
class PhoneListingView;
class PhonePane;
class PhoneTransfers;
class QFrame;
struct LinkState;

// The file explorer tab (`TabSheet1`): the computer pane on the left, the
// phone pane on the right, the command buttons under them, the context menu
// `Pop1` of both lists and the favourite folders. The main window places it
// like its other tabs and lays it out with the window's size. The command
// buttons and the context menu are the pane commands' controls.
class TExplorerTab : public QWidget, public PaneCommands::Controls {
    Q_OBJECT
public:
    explicit TExplorerTab(QWidget* parent = nullptr);
    ~TExplorerTab() override;

    // The phone behind the phone pane: listings, transfers and the phone
    // side of the commands. Until then the tab works on the computer alone.
    void AttachLink(LinkState& state, LinkEngine& engine, PhoneTransfers& transfers);
    // Where the phone's folder listings go; there once a link is attached.
    PhoneListingView& PhoneView();

    ComputerPane* pcPane;
    PhonePane* moPane;
    PaneFocus* paneFocus;
    // Refresh, edit, copy, rename, new folder and delete in both panes.
    PaneCommands* paneCommands;
    // The favourite folders of both panes and their menus.
    FavouriteFolders* favourites;

    // The separators between the command buttons.
    QFrame* Bevel5;
    QFrame* Bevel7;
    QFrame* Bevel2;
    QFrame* Bevel4;
    QFrame* Bevel6;

    // Puts the language lines on the tab's controls.
    void ApplyLanguage();
    // Lays the tab out for a window whose outer size is W by H.
    void FormResize(int W, int H);
    void RelayoutLists();
    // Offers the installer entry only for an archive or descriptor selected
    // in the focused computer list.
    void Pop1Popup();

private:
    void BuildCommandButtons();
    void BuildPop1();
    void ShowPop1(PaneList* list, const QPoint& at);

    std::unique_ptr<PhoneLink> phoneLink;
};
