// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/address_book_tab.h"

#include "addressbook/labeled_edit.h"
#include "common/language_table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The fields of the "Soukromé" and "Obchod" pages, which are alike.
const char* const AddressFields[] = {"E-mail:", "E-mail2:", "URL:",  "Fax:",
                                     "Ulice:",  "Město:",   "PSČ:",  "Země1:",
                                     "Země2:",  "Dodatečné informace k adrese:", "Poznámky:"};

}  // namespace

// Builds the contact list above a row made of the four tab pages and a column of six buttons, with
// every widget parented to this tab or to Page2. The buttons are disabled here, and the fields
// come from LabeledEdit, whose line edits are read-only, so the tab starts display-only.
TAddressBookTab::TAddressBookTab(QWidget* parent) : QWidget(parent) {
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // There are eight captions but only seven widths below; the eighth column, "Země", gets no
    // fixed width and takes what is left through the stretched last section.
    ListView1->setHeaderLabels({"#", "Příjmení, jméno", "Soukromý mobil", "E-mail", "Ulice", "Město", "PSČ", "Země"});
    const int widths[] = {35, 130, 120, 145, 130, 110, 55};
    for (int i = 0; i < 7; ++i)
        ListView1->setColumnWidth(i, widths[i]);
    ListView1->header()->setStretchLastSection(true);

    Page2 = new QTabWidget(this);
    Page2->setObjectName("Page2");
    // Shared by every addPage call, so edit numbers run on across pages: 1–6 general, 7–17
    // private, 18–28 business, 29–33 personal (6+11+11+5 = 33). This fills the edits array
    // exactly, and ApplyLanguage relies on these numbers.
    int next = 0;
    auto addPage = [&](QWidget*& sheet, const char* name, const QString& caption, const QStringList& labels) {
        sheet = new QWidget(Page2);
        sheet->setObjectName(name);
        auto* grid = new QGridLayout(sheet);
        // Rounds up so the labels fill three columns from top to bottom: 11 fields give (11+2)/3 =
        // 4 rows and columns of 4, 4 and 3; 5 fields give 2 rows and columns of 2, 2 and 1.
        const int perColumn = (static_cast<int>(labels.size()) + 2) / 3;
        for (int i = 0; i < labels.size(); ++i) {
            auto* edit = new LabeledEdit(labels[i], sheet);
            edit->setObjectName(QStringLiteral("LabeledEdit%1").arg(next + 1));
            edits[static_cast<size_t>(next++)] = edit;
            // Row is i % perColumn and column is i / perColumn; for example i = 5 with perColumn 4
            // lands in row 1, column 1.
            grid->addWidget(edit, i % perColumn, i / perColumn);
        }
        // The empty row after the last used one takes the spare height, so the fields stay packed
        // at the top of the page.
        grid->setRowStretch(perColumn, 1);
        Page2->addTab(sheet, caption);
    };
    // Built once and given to both address pages, so they get the same eleven labels in the same
    // order, which ApplyLanguage's shared loop assumes.
    QStringList address;
    for (const char* field : AddressFields)
        address << QString::fromUtf8(field);
    addPage(TabSheet5, "TabSheet5", "Všeobecné info",
            {"Jméno:", "Příjmení:", "Soukromý telefon:", "Obchodní telefon", "Soukromý mobil:", "Obchodní mobil:"});
    addPage(TabSheet6, "TabSheet6", "Soukromé", address);
    addPage(TabSheet7, "TabSheet7", "Obchod", address);
    addPage(TabSheet8, "TabSheet8", "Osobní", {"Obrázek:", "Vyzvánění:", "Skupina:", "Narozeniny:", "Zobrazit jméno:"});

    auto* buttons = new QVBoxLayout;
    auto addButton = [&](QPushButton*& button, const char* name, const char* caption) {
        button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(name);
        // Nothing in this file enables the buttons again.
        button->setEnabled(false);
        buttons->addWidget(button);
    };
    addButton(BitBtn1, "BitBtn1", "Načíst z telefonu");
    addButton(BitBtn2, "BitBtn2", "Načíst ze souboru");
    addButton(BitBtn5, "BitBtn5", "Nový záznam");
    addButton(BitBtn6, "BitBtn6", "Smazat záznam");
    addButton(BitBtn3, "BitBtn3", "Uložit do telefonu");
    addButton(BitBtn4, "BitBtn4", "Uložit do souboru");
    buttons->addStretch(1);

    auto* lower = new QHBoxLayout;
    // Stretch factor 1 gives the pages all the spare width, and the button column keeps its
    // natural width.
    lower->addWidget(Page2, 1);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // The list takes the spare height, and the pages and buttons keep their natural height.
    layout->addWidget(ListView1, 1);
    layout->addLayout(lower);
}

// Captions are matched to edits by number, so the numbers here must follow the order in which the
// constructor's addPage calls create the fields. Reordering pages or labels there needs the same
// change here.
void TAddressBookTab::ApplyLanguage() {
    const LangLine pages[] = {LangLine::ContactGeneralPage, LangLine::ContactPrivatePage, LangLine::ContactBusinessPage,
                              LangLine::ContactPersonalPage};
    // Tab indexes 0 to 3 follow the order of the addPage calls.
    for (int page = 0; page < 4; ++page)
        Page2->setTabText(page, LanguageText(pages[page]));
    // labeledEdit uses edits.at, so a number outside 1–33 throws std::out_of_range instead of
    // touching a wrong slot.
    auto label = [this](int edit, const QString& text) { labeledEdit(edit)->EditLabel->setText(text); };
    const LangLine names[] = {LangLine::FirstName,     LangLine::LastName,   LangLine::HomePhone,
                              LangLine::BusinessPhone, LangLine::HomeMobile, LangLine::BusinessMobile};
    for (int n = 1; n <= 6; ++n)
        label(n, LanguageText(names[n - 1]));
    // Both address pages: e-mail, second e-mail, then URL to notes.
    const LangLine address[] = {LangLine::Url,      LangLine::Fax,      LangLine::Street,   LangLine::City,
                                LangLine::Postcode, LangLine::Country1, LangLine::Country2, LangLine::AdditionalAddress,
                                LangLine::Notes};
    // 7 and 18 are the first edits of the private and business pages. On each page, first is
    // e-mail, first+1 is the second e-mail, and first+2 to first+10 take the nine address lines,
    // so the loop covers 7–17 and 18–28.
    for (int first : {7, 18}) {
        label(first, LanguageText(LangLine::Email));
        // The second e-mail has no language line of its own; it reuses the e-mail text with "2"
        // appended.
        label(first + 1, LanguageText(LangLine::Email) + QStringLiteral("2"));
        for (int i = 0; i < 9; ++i)
            label(first + 2 + i, LanguageText(address[i]));
    }
    const LangLine personal[] = {LangLine::Picture, LangLine::RingTone, LangLine::ContactGroup, LangLine::Birthday,
                                 LangLine::DisplayName};
    // n from 29 to 33 maps to personal[0] to personal[4].
    for (int n = 29; n <= 33; ++n)
        label(n, LanguageText(personal[n - 29]));
    const struct {
        QPushButton* button;
        LangLine line;
    } buttonLines[] = {{BitBtn1, LangLine::ReadFromPhone}, {BitBtn2, LangLine::ReadFromFile},
                       {BitBtn3, LangLine::SaveToPhone},   {BitBtn4, LangLine::SaveToFile},
                       {BitBtn5, LangLine::NewEntry},      {BitBtn6, LangLine::DeleteEntry}};
    // Buttons are paired with their lines by pointer, so this table's order need not follow the
    // order in which the constructor stacks them.
    for (const auto& b : buttonLines)
        b.button->setText(LanguageText(b.line));
}
