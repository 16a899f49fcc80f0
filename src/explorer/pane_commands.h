// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/computer_side.h"
#include "explorer/core/command_busy.h"
#include "explorer/pane_key_map.h"
#include "explorer/phone_side.h"

#include <QObject>
#include <functional>

class ComputerPane;
class PaneFocus;
class PhoneCommandHost;
class PhoneFolderModel;
class PhonePane;
class QAction;
class QKeyEvent;
class QMenu;
class QPushButton;

// The commands of both file panes: refresh, edit or open, copy to the other
// side, rename, new folder and delete, by key, by the flat buttons under the
// panes and by the context menu `Pop1`. Every key of both lists goes through
// the one key map; a button or menu entry names its command the same way.
// The command then runs on one side (the active pane's, or for a list's own
// keys that list's) through the side interface.
class PaneCommands : public QObject {
    Q_OBJECT
public:
    // The controls the explorer tab builds for the commands: the flat
    // buttons under the panes and the context menu `Pop1` of both lists.
    struct Controls {
        QPushButton* sbKopirovat;
        QPushButton* sbEditovat;
        QPushButton* sbNacist;
        QPushButton* sbPrejmenovat;
        QPushButton* sbAdresar;
        QPushButton* sbSmazat;
        QMenu* Pop1;
        QAction* pAktualizovat;
        QAction* pKopirovat;
        QAction* pPrejmenovat;
        QAction* pNovyadresar;
        QAction* pSmazat;
        // The installer entry, run by its key as well; not a command here.
        QAction* Instalovat = nullptr;
    };

    PaneCommands(ComputerPane& pcPane, PhonePane& moPane, PaneFocus& focus, const Controls& controls,
                 QObject* parent = nullptr);
    ~PaneCommands() override;

    // The phone the phone side works on; without it the commands act on the
    // computer pane only.
    void AttachPhone(PhoneCommandHost& host, const PhoneFolderModel& folder);
    // Whether the file explorer tab is the one shown.
    void SetExplorerShown(std::function<bool()> shown) { moSide.explorerShown = std::move(shown); }

    CommandBusy busy;

    // Runs `command` on the active pane.
    void Run(PaneCommand command);

    void sbNacistClick() { Run(PaneCommand::Refresh); }
    void sbKopirovatClick() { Run(PaneCommand::Copy); }
    void sbEditovatClick() { Run(PaneCommand::Edit); }
    void sbPrejmenovatClick() { Run(PaneCommand::Rename); }
    void sbAdresarClick() { Run(PaneCommand::NewFolder); }
    void sbSmazatClick() { Run(PaneCommand::Delete); }

    // Enables each button and menu entry by what it can do now in the active
    // pane.
    void UpdateCommandStates();

Q_SIGNALS:
    // A command has ended (the window may close now if it was asked to).
    void commandEnded();

private:
    PaneSide& Active();
    // Runs `command` on `side`; false when the side has no such command.
    bool RunOn(PaneSide& side, PaneCommand command);
    // A key pressed in the list of `side`.
    bool KeyPressed(PaneSide& side, QKeyEvent* event);
    // Runs a command as the one running command, showing a raised error.
    void RunCommand(const std::function<void()>& command);
    void RelayoutLists();

    void Copy(PaneSide& side);
    void Rename(PaneSide& side);
    void NewFolder(PaneSide& side);
    bool MoveFocus(PaneSide& side, PaneCommand command);

    PaneFocus& focus;
    Controls controls;
    PhoneReach phone;
    ComputerSide pcSide;
    PhoneSide moSide;
};
