// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/explorer_tab.h"

#include "common/language_table.h"
#include "common/rounded_quotient.h"
#include "explorer/computer_pane.h"
#include "explorer/elided_label.h"
#include "explorer/favourite_folders.h"
#include "explorer/pane_commands.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_key_map.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_link.h"
#include "explorer/phone_pane.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace {

// In the tab's coordinates: selectors and labels on the first row, path bars
// on the second, the panes below them, the command buttons under the panes.
constexpr int FirstRowTop = 3;
constexpr int LabelTop = 7;
constexpr int PathRowTop = 29;
// The path row top (29) plus the path bar height (21) plus a 2-pixel gap.
constexpr int PaneTop = 52;
constexpr int SelectorWidth = 145;
constexpr int SmallButtonWidth = 21;
constexpr int SmallButtonHeight = 22;
constexpr int PathBarHeight = 21;
constexpr int CommandButtonHeight = 24;
// Rows of the window frame, menu, tabs, path bars and status bar that the
// panes leave free.
constexpr int PaneHeightAllowance = 171;
// The space between a pane's selector and its label.
constexpr int LabelGap = 30;
constexpr int LabelButtonGap = 4;

}  // namespace

TExplorerTab::TExplorerTab(QWidget* parent) : QWidget(parent) {
    pcPane = new ComputerPane(this);
    moPane = new PhonePane(this);

    for (QComboBox* selector : {pcPane->Combo1, moPane->Combo2})
        selector->setGeometry(0, FirstRowTop, SelectorWidth, SmallButtonHeight);
    for (QPushButton* button : {pcPane->Button1, pcPane->Button2, moPane->Button3, moPane->Button5})
        button->resize(SmallButtonWidth, SmallButtonHeight);
    for (QPushButton* button : {pcPane->Button16, moPane->Button17})
        button->resize(SmallButtonWidth, PathBarHeight);
    pcPane->sPCCesta->move(0, PathRowTop);
    pcPane->listPC->move(0, PaneTop);

    // The focus group needs both panes' path bars and lists, so both panes are built first.
    paneFocus = new PaneFocus(pcPane->sPCCesta, pcPane->listPC, moPane->sMOCesta, moPane->ListMO, this);
    pcPane->SetFocusGroup(paneFocus);
    // The phone pane joins the focus group now, with no link. AttachLink later gives it the real
    // one.
    moPane->AttachLink(nullptr, paneFocus);
    pcPane->sPCCesta->SetActive(true);
    // Clicking in a list or its path bar also re-lays out both lists.
    for (PaneList* list : {pcPane->listPC, moPane->ListMO})
        connect(list, &PaneList::paneActivated, this, &TExplorerTab::RelayoutLists);

    // The buttons and the menu are built before PaneCommands, which is given this tab as its
    // controls.
    BuildCommandButtons();
    BuildPop1();
    paneCommands = new PaneCommands(*pcPane, *moPane, *paneFocus, *this, this);
    // Favourites share the commands' busy flag, so the commands have to exist first.
    favourites = new FavouriteFolders(*pcPane, *moPane, paneCommands->busy, this);
}

TExplorerTab::~TExplorerTab() = default;

void TExplorerTab::AttachLink(LinkState& state, LinkEngine& engine, PhoneTransfers& transfers) {
    // The phone pane is attached again, now with the link, and the commands get their phone side
    // on the pane's own model.
    phoneLink = std::make_unique<PhoneLink>(state, engine, transfers, *pcPane, *moPane, paneCommands->busy);
    moPane->AttachLink(phoneLink.get(), paneFocus);
    paneCommands->AttachPhone(*phoneLink, moPane->model);
}

// Dereferences phoneLink, which stays null until AttachLink has run.
PhoneListingView& TExplorerTab::PhoneView() { return *phoneLink; }

void TExplorerTab::BuildCommandButtons() {
    // Each entry gives the member to fill, its object name and a first caption; ApplyLanguage
    // later replaces the captions.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
    } commands[] = {
        {&sbKopirovat, "sbKopirovat", "CTRL+T Kopírovat"}, {&sbEditovat, "sbEditovat", "F4 Editovat"},
        {&sbNacist, "sbNacist", "F5 Aktualizovat"},        {&sbPrejmenovat, "sbPrejmenovat", "F6 Přejmenovat"},
        {&sbAdresar, "sbAdresar", "F7 Nový adresář"},      {&sbSmazat, "sbSmazat", "F8 Smazat"},
    };
    for (const auto& c : commands) {
        auto* button = new QPushButton(QString::fromUtf8(c.caption), this);
        button->setObjectName(c.name);
        button->setFlat(true);
        // NoFocus keeps keyboard focus in the pane list when a button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        *c.button = button;
    }
    const struct {
        QFrame** bevel;
        const char* name;
    } bevels[] = {{&Bevel5, "Bevel5"}, {&Bevel7, "Bevel7"}, {&Bevel2, "Bevel2"}, {&Bevel4, "Bevel4"}, {&Bevel6, "Bevel6"}};
    for (const auto& b : bevels) {
        auto* bevel = new QFrame(this);
        bevel->setObjectName(b.name);
        bevel->setFrameShape(QFrame::VLine);
        bevel->setFrameShadow(QFrame::Sunken);
        *b.bevel = bevel;
    }
}

void TExplorerTab::BuildPop1() {
    Pop1 = new QMenu(this);
    Pop1->setObjectName("Pop1");
    auto add = [this](QAction*& action, const char* name, const char* caption, PaneCommand command) {
        action = Pop1->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        // The shortcut comes from MenuKeyOf, so the menu shows the same key as the command's
        // binding.
        action->setShortcut(MenuKeyOf(command));
    };
    add(pAktualizovat, "pAktualizovat", "Aktualizovat", PaneCommand::Refresh);
    Pop1->addSeparator()->setObjectName("N1");
    add(pKopirovat, "pKopirovat", "Kopírovat", PaneCommand::Copy);
    add(pPrejmenovat, "pPrejmenovat", "Přejmenovat", PaneCommand::Rename);
    add(pNovyadresar, "pNovyadresar", "Nový adresář", PaneCommand::NewFolder);
    add(pSmazat, "pSmazat", "Smazat", PaneCommand::Delete);
    Pop1->addSeparator()->setObjectName("N2");
    add(Instalovat, "Instalovat", "Instalovat", PaneCommand::Install);
    // Both lists share one menu, and each lambda captures the list that asked so the menu opens at
    // the click in that list.
    for (PaneList* list : {pcPane->listPC, moPane->ListMO}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ShowPop1(list, at); });
    }
}

void TExplorerTab::ShowPop1(PaneList* list, const QPoint& at) {
    Pop1Popup();
    // A scroll area reports the request in viewport coordinates, so the point is mapped from the
    // viewport.
    Pop1->popup(list->viewport()->mapToGlobal(at));
}

// The installer entry is hidden when the computer list lacks focus. With a selection, it shows
// only for names ending in ".jar", ".jad" or ".sdt", compared case-sensitively, so "game.JAR" does
// not get it.
void TExplorerTab::Pop1Popup() {
    PaneList* listPC = pcPane->listPC;
    if (!listPC->hasFocus()) {
        Instalovat->setVisible(false);
        return;
    }
    if (listPC->selectedItems().isEmpty())
        return;
    const QString name = listPC->SelectedCaption();
    Instalovat->setVisible(name.endsWith(QLatin1String(".jar")) || name.endsWith(QLatin1String(".jad")) ||
                           name.endsWith(QLatin1String(".sdt")));
}

void TExplorerTab::ApplyLanguage() {
    for (PaneList* list : {pcPane->listPC, moPane->ListMO})
        list->SetColumnCaptions(LanguageText(LangLine::NameColumn), LanguageText(LangLine::SizeColumn),
                                LanguageText(LangLine::DateColumn));

    // The command buttons carry their key before the text; the menu entries
    // the bare text.
    const struct {
        QPushButton* button;
        QAction* entry;
        const char* key;
        LangLine line;
    } commands[] = {
        {sbKopirovat, pKopirovat, "CTRL + T ", LangLine::Copy}, {sbEditovat, nullptr, "F4 ", LangLine::Edit},
        {sbNacist, pAktualizovat, "F5 ", LangLine::Refresh},    {sbPrejmenovat, pPrejmenovat, "F6 ", LangLine::Rename},
        {sbAdresar, pNovyadresar, "F7 ", LangLine::NewFolder},  {sbSmazat, pSmazat, "F8 ", LangLine::Delete},
    };
    for (const auto& c : commands) {
        // Example: "F5 " plus the refresh line. Edit has no menu entry, so only its button
        // changes.
        c.button->setText(QString::fromLatin1(c.key) + LanguageText(c.line));
        if (c.entry)
            c.entry->setText(LanguageText(c.line));
    }
    pcPane->Button16->setToolTip(LanguageText(LangLine::FavouriteFolders));
    moPane->Button17->setToolTip(LanguageText(LangLine::FavouriteFolders));
    favourites->ApplyLanguage();
}

void TExplorerTab::FormResize(int W, int H) {
    // Example with W = 800 and H = 600: half is 400. The phone list then sits at x 392 with width
    // 390, the computer list has width 390, and both are 429 high.
    const int half = RoundedQuotient(W, 2);
    PaneList* listPC = pcPane->listPC;
    PaneList* ListMO = moPane->ListMO;
    PathBar* sPCCesta = pcPane->sPCCesta;
    PathBar* sMOCesta = moPane->sMOCesta;
    QPushButton* Button1 = pcPane->Button1;
    QPushButton* Button3 = moPane->Button3;
    QPushButton* Button16 = pcPane->Button16;
    QPushButton* Button17 = moPane->Button17;

    ListMO->setGeometry(half - 8, PaneTop, half - 10, H - PaneHeightAllowance);
    listPC->resize(half - 10, H - PaneHeightAllowance);

    // The phone path bar width is 390 − 5 − 21 = 364, so Button17 lands at 392 + 364 + 2 = 758.
    // The computer bar is 390 − 3 − 21 = 366 wide, which puts Button16 at 368.
    sMOCesta->setGeometry(ListMO->x(), PathRowTop, ListMO->width() - 5 - Button17->width(), PathBarHeight);
    sPCCesta->resize(listPC->width() - 3 - Button16->width(), PathBarHeight);
    Button16->move(sPCCesta->x() + sPCCesta->width() + 2, PathRowTop);
    Button17->move(sMOCesta->x() + sMOCesta->width() + 2, PathRowTop);

    // Both computer buttons are placed from the phone path bar's width: Button1 x = 364 − 42 + 2 +
    // 21 = 345, and Button2 lands at 368, level with Button16. Button3 x = 392 + 364 − 42 + 21 =
    // 735, and Button5 lands at 758, level with Button17.
    Button1->move(sMOCesta->width() - 2 * Button1->width() + 2 + Button16->width(), FirstRowTop);
    pcPane->Button2->move(Button1->x() + Button1->width() + 2, FirstRowTop);
    Button3->move(sMOCesta->x() + sMOCesta->width() - 2 * Button1->width() + Button17->width(), FirstRowTop);
    moPane->Button5->move(Button3->x() + Button3->width() + 2, FirstRowTop);
    QComboBox* Combo2 = moPane->Combo2;
    Combo2->move(sMOCesta->x(), FirstRowTop);
    // Each space label takes the room up to its pane's buttons; what does
    // not fit is elided and shown whole as the tooltip.
    ElidedLabel* Label1 = pcPane->Label1;
    const int labelHeight = Label1->sizeHint().height();
    const int label1Left = SelectorWidth + LabelGap;
    // From the example, Label1 spans 175 to 341 (width 166). Label2 starts at 392 + 145 + 30 = 567
    // with width 164. std::max keeps a narrow window from giving a negative width.
    Label1->setGeometry(label1Left, LabelTop, std::max(0, Button1->x() - LabelButtonGap - label1Left), labelHeight);
    const int label2Left = Combo2->x() + Combo2->width() + LabelGap;
    moPane->Label2->setGeometry(label2Left, LabelTop, std::max(0, Button3->x() - LabelButtonGap - label2Left),
                                labelHeight);

    // Integer division: 800 / 6 = 133, so the buttons start at 0, 133, …, 665, and the leftover
    // pixels stay empty on the right. commandTop is 52 + 429 + 1 = 482.
    const int commandWidth = W / 6;
    const int commandTop = ListMO->y() + ListMO->height() + 1;
    const std::array<QPushButton*, 6> commands = {sbKopirovat, sbEditovat, sbNacist, sbPrejmenovat, sbAdresar, sbSmazat};
    const std::array<QFrame*, 5> bevels = {Bevel5, Bevel7, Bevel2, Bevel4, Bevel6};
    for (size_t i = 0; i < commands.size(); ++i)
        commands[i]->setGeometry(static_cast<int>(i) * commandWidth, commandTop, commandWidth, CommandButtonHeight);
    for (size_t i = 0; i < bevels.size(); ++i)
        bevels[i]->setGeometry(commands[i + 1]->x() - 1, commandTop, 2, CommandButtonHeight);

    // The list columns are laid out again after the list widths change.
    RelayoutLists();
}

void TExplorerTab::RelayoutLists() {
    // Also runs whenever either list or its path bar is activated, through paneActivated.
    pcPane->listPC->LayoutColumns();
    moPane->ListMO->LayoutColumns();
}
