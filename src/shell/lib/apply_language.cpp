// Which language line goes on which control of the main window.
#include "addressbook/address_book_tab.h"
#include "common/language_file.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/computer_pane.h"
#include "explorer/favourite_folders.h"
#include "explorer/pane_list.h"
#include "shell/lib/main_window.h"
#include "sms/windows/sms_tab.h"

#include <QAction>
#include <QPushButton>

namespace {
const QString MissingLanguageFile =
    QStringLiteral("Nebyl nalezen soubor s jazykovou sadou!\rFile with language set was not found!");
}  // namespace

void TForm3::ApplyLanguage(const QString& code) {
    ApplyLanguageFile(LanguageFilePath(LanguageCodeForLoading(code)));
}

bool TForm3::ApplyLanguageFile(const QString& path) {
    const std::optional<QStringList> lines = ReadLanguageFile(path);
    if (!lines) {
        ListMO->setEnabled(false);
        Prompt::current().showError(MissingLanguageFile);
        return false;
    }
    LanguageTable::setLines(*lines);
    ListMO->setEnabled(true);
    PlaceLanguageLines();
    pcPane->BuildDriveList();
    return true;
}

void TForm3::PlaceLanguageLines() {
    Nastaven1->setText(LanguageText(1));
    Przkumnk1->setText(LanguageText(3));
    Ostan1->setText(LanguageText(4));
    // While connected the menu and the status bar keep saying so.
    if (port.Connected()) {
        Pipojit1->setText(LanguageText(46));
        SetStatusPanel(0, LanguageText(45));
    } else {
        Pipojit1->setText(LanguageText(2));
        SetStatusPanel(0, LanguageText(43));
        SetStatusPanel(1, LanguageText(44));
    }

    for (PaneList* list : {listPC, ListMO})
        list->SetColumnCaptions(LanguageText(9), LanguageText(10), LanguageText(11));

    // The command buttons carry their key before the text; the menu entries
    // the bare text.
    const struct {
        QPushButton* button;
        QAction* entry;
        const char* key;
        int line;
    } commands[] = {
        {sbKopirovat, pKopirovat, "CTRL + T ", 24}, {sbEditovat, nullptr, "F4 ", 25},
        {sbNacist, pAktualizovat, "F5 ", 26},       {sbPrejmenovat, pPrejmenovat, "F6 ", 27},
        {sbAdresar, pNovyadresar, "F7 ", 28},       {sbSmazat, pSmazat, "F8 ", 22},
    };
    for (const auto& c : commands) {
        c.button->setText(QString::fromLatin1(c.key) + LanguageText(c.line));
        if (c.entry)
            c.entry->setText(LanguageText(c.line));
    }

    for (int tab = 0; tab < 4; ++tab)
        Page->setTabText(tab, LanguageText(29 + tab));
    Button16->setToolTip(LanguageText(110));
    Button17->setToolTip(LanguageText(110));
    favourites->ApplyLanguage();

    smsPage->ApplyLanguage();
    addressBook->ApplyLanguage();
}
