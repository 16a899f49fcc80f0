// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/favourite_file.h"

#include <QObject>
#include <functional>

class CommandBusy;
class ComputerPane;
class PhonePane;
class QAction;
class QMenu;
class QPushButton;
class QWidget;

// The favourite folders of both panes: the menus behind the "*" buttons
// (`Button16` beside the computer pane, `Button17` beside the phone pane),
// each listing the pane's favourites and ending with an entry that adds the
// current folder, and the two files that keep them between runs
// ("PCdirs.dat", "MOdirs.dat" in the per-user data folder).
class FavouriteFolders : public QObject {
    Q_OBJECT
public:
    FavouriteFolders(ComputerPane& pcPane, PhonePane& moPane, const CommandBusy& busy, QWidget* parent);

    QMenu* PopDirPC;
    QMenu* PopDirMO;
    QAction* N3;
    QAction* N4;
    QAction* Pidataktulnadres1;
    QAction* Pidataktulnadres2;

    // Favourites in menu order.
    FavouriteFile PCdirs{QString()};
    FavouriteFile MOdirs{QString()};

    // Reads both files from `folder`, each on its own, and builds the menus.
    void Load(const QString& folder);
    // Writes both files; on a failure the error box says so.
    bool Save();

    // The add entries' caption.
    void ApplyLanguage();

    void Button16Click();
    void Button17Click();
    void Pidataktulnadres1Click();
    void Pidataktulnadres2Click();
    // Appends a favourite and, when its path is not empty, its menu entry.
    void AddFavourite(FavouriteFile& list, const QString& name, const QString& path);
    void JumpToComputerFavourite(int index);
    void JumpToPhoneFavourite(int index);

private:
    void AddMenuEntry(FavouriteFile& list, int index);
    void AskAndAdd(FavouriteFile& list, const QString& path);
    QMenu* MenuOf(const FavouriteFile& list) const;
    QAction* SeparatorOf(const FavouriteFile& list) const;

    ComputerPane& pcPane;
    PhonePane& moPane;
    const CommandBusy& busy;
};
