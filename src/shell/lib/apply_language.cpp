// SPDX-License-Identifier: GPL-3.0-or-later
// Which language line goes on which control of the main window.
#include "addressbook/address_book_tab.h"
#include "common/language_file.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/computer_pane.h"
#include "explorer/explorer_tab.h"
#include "explorer/pane_list.h"
#include "shell/lib/main_window.h"
#include "sms/windows/sms_tab.h"

namespace {
// Shown when ReadLanguageFile returns no lines and leaves the problem text empty. The Czech and
// English sentences are separated by '\r'.
const QString MissingLanguageFile =
    QStringLiteral("Nebyl nalezen soubor s jazykovou sadou!\rFile with language set was not found!");
// Shown when the reader does give a reason, with that reason appended after the trailing '\r'.
const QString RefusedLanguageFile =
    QStringLiteral("Soubor s jazykovou sadou je příliš velký!\rFile with language set is too large!\r");
}  // namespace

// The code is first mapped by LanguageCodeForLoading, and the result is turned into a file path by
// LanguageFilePath.
void TForm3::ApplyLanguage(const QString& code) {
    ApplyLanguageFile(LanguageFilePath(LanguageCodeForLoading(code)));
}

bool TForm3::ApplyLanguageFile(const QString& path) {
    QString problem;
    const std::optional<QStringList> lines = ReadLanguageFile(path, &problem);
    // On failure, LanguageTable::setLines is not called, so the previous lines stay in force. The
    // phone list stays disabled until a file loads.
    if (!lines) {
        ListMO->setEnabled(false);
        Prompt::current().showError(problem.isEmpty() ? MissingLanguageFile : RefusedLanguageFile + problem);
        return false;
    }
    // The table is replaced before PlaceLanguageLines and BuildDriveList run, so every
    // LanguageText call they make reads the new lines.
    LanguageTable::setLines(*lines);
    ListMO->setEnabled(true);
    PlaceLanguageLines();
    pcPane->BuildDriveList();
    return true;
}

void TForm3::PlaceLanguageLines() {
    Nastaven1->setText(LanguageText(LangLine::Settings));
    Przkumnk1->setText(LanguageText(LangLine::ObexMenu));
    Ostan1->setText(LanguageText(LangLine::OtherMenu));
    // While connected the menu and the status bar keep saying so.
    if (port.Connected()) {
        Pipojit1->setText(LanguageText(LangLine::Disconnect));
        SetStatusPanel(0, LanguageText(LangLine::Connected));
    } else {
        Pipojit1->setText(LanguageText(LangLine::Connect));
        SetStatusPanel(0, LanguageText(LangLine::NotConnected));
        SetStatusPanel(1, LanguageText(LangLine::Offline));
    }

    explorerPage->ApplyLanguage();
    // The order matches the tab indices 0 to 3 given by the constructor's addTab calls.
    const LangLine tabs[] = {LangLine::ExplorerTab, LangLine::SmsTab, LangLine::CalendarTab, LangLine::AddressBookTab};
    for (int tab = 0; tab < 4; ++tab)
        Page->setTabText(tab, LanguageText(tabs[tab]));

    smsPage->ApplyLanguage();
    addressBook->ApplyLanguage();
}
