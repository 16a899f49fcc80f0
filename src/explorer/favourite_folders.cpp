// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/favourite_folders.h"

#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/core/command_busy.h"
#include "explorer/core/computer_files.h"
#include "explorer/computer_pane.h"
#include "explorer/core/explorer_texts.h"
#include "explorer/pane_list.h"
#include "explorer/phone_pane.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

namespace {

// The two file names are joined to the folder that Load is given: the first is for the computer
// list, the second for the phone list.
const QString PcFileName = QStringLiteral("PCdirs.dat");
const QString PhoneFileName = QStringLiteral("MOdirs.dat");

// Opens `menu` just beyond the bottom right corner of `button`.
void PopUpBeside(QMenu* menu, QPushButton* button) {
    // Maps the button's own width and height, which is its bottom-right corner, into screen
    // coordinates.
    menu->popup(button->mapToGlobal(QPoint(button->width(), button->height())));
}

}  // namespace

// Each menu starts with its separator and then its add entry. AddMenuEntry inserts favourites
// before the separator, so they stay above it in load order.
FavouriteFolders::FavouriteFolders(ComputerPane& pcPane, PhonePane& moPane, const CommandBusy& busy,
                                   QWidget* parent)
    : QObject(parent), pcPane(pcPane), moPane(moPane), busy(busy) {
    PopDirPC = new QMenu(parent);
    PopDirPC->setObjectName("PopDirPC");
    PopDirMO = new QMenu(parent);
    PopDirMO->setObjectName("PopDirMO");
    N3 = PopDirPC->addSeparator();
    N3->setObjectName("N3");
    N4 = PopDirMO->addSeparator();
    N4->setObjectName("N4");
    Pidataktulnadres1 = PopDirPC->addAction(QStringLiteral("Přidat aktuální adresář"));
    Pidataktulnadres1->setObjectName("Pidataktulnadres1");
    Pidataktulnadres2 = PopDirMO->addAction(QStringLiteral("Přidat aktuální adresář"));
    Pidataktulnadres2->setObjectName("Pidataktulnadres2");
    // Usable while the phone's current folder lies below its top level.
    Pidataktulnadres2->setEnabled(false);

    connect(Pidataktulnadres1, &QAction::triggered, this, &FavouriteFolders::Pidataktulnadres1Click);
    connect(Pidataktulnadres2, &QAction::triggered, this, &FavouriteFolders::Pidataktulnadres2Click);
    connect(pcPane.Button16, &QPushButton::clicked, this, &FavouriteFolders::Button16Click);
    connect(moPane.Button17, &QPushButton::clicked, this, &FavouriteFolders::Button17Click);
}

// Tells the lists apart by address, so this works only with the members PCdirs and MOdirs; any
// other list maps to the phone menu, as SeparatorOf does.
QMenu* FavouriteFolders::MenuOf(const FavouriteFile& list) const { return &list == &PCdirs ? PopDirPC : PopDirMO; }

QAction* FavouriteFolders::SeparatorOf(const FavouriteFile& list) const { return &list == &PCdirs ? N3 : N4; }

void FavouriteFolders::ApplyLanguage() {
    Pidataktulnadres1->setText(LanguageText(LangLine::AddCurrentFolder));
    Pidataktulnadres2->setText(LanguageText(LangLine::AddCurrentFolder));
}

void FavouriteFolders::Load(const QString& folder) {
    for (FavouriteFile* list : {&PCdirs, &MOdirs}) {
        // Removes the favourite entries left by an earlier Load and keeps the separator and add
        // entries; deleting a QAction also takes it out of its menu.
        for (QAction* entry : MenuOf(*list)->actions())
            if (entry != SeparatorOf(*list) && entry != Pidataktulnadres1 && entry != Pidataktulnadres2)
                delete entry;
        *list = FavouriteFile(JoinPath(folder, list == &PCdirs ? PcFileName : PhoneFileName));
        // The list was just replaced by a fresh FavouriteFile for the new path, so no records from
        // the previous folder survive.
        list->Load();
        if (!list->problem().isEmpty())
            Prompt::current().showError(list->problem());
        // Entries are added in record order, each before the separator, so the menu follows the
        // file. A record without a path gets no entry.
        for (int i = 0; i < list->records.size(); ++i)
            AddMenuEntry(*list, i);
    }
}

bool FavouriteFolders::Save() {
    // Both are written, whatever became of the first.
    const bool pcSaved = PCdirs.Save();
    const bool phoneSaved = MOdirs.Save();
    // Only one error box is shown, even when both files failed.
    if (pcSaved && phoneSaved)
        return true;
    Prompt::current().showError(ExplorerText::FavouritesNotSaved());
    return false;
}

void FavouriteFolders::AddMenuEntry(FavouriteFile& list, int index) {
    const FavouriteRecord& record = list.records.at(index);
    // A favourite without a path is kept in the file but offers nothing to
    // jump to.
    if (record.path.isEmpty())
        return;
    QString caption = record.name;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));  // a "&" is shown, not an accelerator
    auto* entry = new QAction(caption, MenuOf(list));
    // The entry knows its record: entries and records do not line up once a
    // favourite has no entry.
    entry->setData(index);
    // Inserting before the separator puts each new entry below the earlier favourites and above
    // the add entry.
    MenuOf(list)->insertAction(SeparatorOf(list), entry);
    // The lambda captures the record index rather than the action. The Jump methods check that
    // index against the current list at trigger time.
    if (&list == &PCdirs)
        connect(entry, &QAction::triggered, this, [this, index] { JumpToComputerFavourite(index); });
    else
        connect(entry, &QAction::triggered, this, [this, index] { JumpToPhoneFavourite(index); });
}

void FavouriteFolders::AddFavourite(FavouriteFile& list, const QString& name, const QString& path) {
    list.records.append(StoredFavourite(name, path));
    // The record just appended is the last one, so its index is size - 1.
    AddMenuEntry(list, static_cast<int>(list.records.size()) - 1);
    pcPane.listPC->LayoutColumns();
}

void FavouriteFolders::AskAndAdd(FavouriteFile& list, const QString& path) {
    const std::optional<QString> name = Prompt::current().askText(LanguageText(LangLine::FavouriteName), QString());
    // A cancelled prompt (no value) and an empty name both add nothing.
    if (!name || name->isEmpty())
        return;
    // The name is asked for before the path is checked, so an over-long path is reported only
    // after the user typed a name.
    if (!PathFitsFavourite(path)) {
        Prompt::current().showError(ExplorerText::FavouritePathTooLong());
        return;
    }
    AddFavourite(list, *name, path);
}

void FavouriteFolders::Pidataktulnadres1Click() { AskAndAdd(PCdirs, pcPane.pcPath); }

// The phone's current path goes through PhoneFavouritePath before it is stored, and jumping splits
// it again with PhoneFavouriteComponents.
void FavouriteFolders::Pidataktulnadres2Click() { AskAndAdd(MOdirs, PhoneFavouritePath(moPane.CurrentPath())); }

void FavouriteFolders::Button16Click() { PopUpBeside(PopDirPC, pcPane.Button16); }

void FavouriteFolders::Button17Click() { PopUpBeside(PopDirMO, moPane.Button17); }

void FavouriteFolders::JumpToComputerFavourite(int index) {
    // A jump is dropped while a command runs. The range check covers an index that no longer names
    // a record.
    if (busy.active() || index < 0 || index >= PCdirs.records.size())
        return;
    const QString path = PCdirs.records.at(index).path;
    // A folder that is gone since it was saved gets an error, and the pane stays where it was.
    if (!QFileInfo(path).isDir()) {
        Prompt::current().showError(ExplorerText::FolderMissing(path));
        return;
    }
    pcPane.pcPath = path;
    pcPane.PCFolderListing(pcPane.pcPath);
}

void FavouriteFolders::JumpToPhoneFavourite(int index) {
    // There is no busy check here; the phone pane's GoToFolder applies its own, as noted below.
    if (index < 0 || index >= MOdirs.records.size())
        return;
    // Ignored while not connected or while the link or a command is busy.
    moPane.GoToFolder(PhoneFavouriteComponents(MOdirs.records.at(index).path));
}
