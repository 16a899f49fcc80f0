#pragma once
#include "explorer/command_busy.h"
#include "explorer/pane_rows.h"

#include <QObject>
#include <functional>

class ComputerPane;
class PaneFocus;
class PaneList;
class PhoneCommands;
class PhonePane;
class QAction;
class QKeyEvent;
class QMenu;
class QPushButton;

// The commands of both file panes: refresh, edit or open, copy to the other
// side, rename, new folder and delete, by key, by the flat buttons under the
// panes and by the context menu `Pop1`. Each acts on the active pane; the
// computer side works on the file system here, the phone side goes through
// PhoneCommands.
class PaneCommands : public QObject {
    Q_OBJECT
public:
    // The controls the main window builds for the commands.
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
    };

    PaneCommands(ComputerPane& pcPane, PhonePane& moPane, PaneFocus& focus, const Controls& controls,
                 QObject* parent = nullptr);

    // The phone side of the commands; without it they act on the computer
    // pane only.
    void SetPhoneCommands(PhoneCommands* phone) { phoneSide = phone; }
    // Whether the main port is open (phone commands need it).
    std::function<bool()> phoneConnected;
    // Whether the file explorer tab is the one shown.
    std::function<bool()> explorerShown;

    CommandBusy busy;

    void sbNacistClick();
    void sbKopirovatClick();
    void sbEditovatClick();
    void sbPrejmenovatClick();
    void sbAdresarClick();
    void sbSmazatClick();

    // Double-click, Enter (from the list) or F4 and the edit button (from the
    // edit command) on the computer list.
    enum class Origin { List, EditCommand };
    void listPCDblClick(Origin origin);

    // The key handlers of the two lists, after the shortcuts of Pop1.
    bool listPCKeyDown(QKeyEvent* event);
    bool ListMOKeyDown(QKeyEvent* event);

    // Enables each button and menu entry by what it can do now in the active
    // pane.
    void UpdateCommandStates();

Q_SIGNALS:
    // A command has ended (the window may close now if it was asked to).
    void commandEnded();

private:
    bool PhoneActive() const;
    bool Connected() const;
    // Runs a command as the one running command, showing a raised error.
    void RunCommand(const std::function<void()>& command);
    bool MatchPop1Shortcut(QKeyEvent* event);
    void RelayoutLists();

    void CopyToPhone();
    void DeleteOnComputer();
    void RenameOnComputer(const PaneRow& row, const QString& newName);
    void NewFolderOnComputer(const QString& name);

    ComputerPane& pcPane;
    PhonePane& moPane;
    PaneFocus& focus;
    Controls controls;
    PaneList* listPC;
    PaneList* ListMO;
    PhoneCommands* phoneSide = nullptr;
};
