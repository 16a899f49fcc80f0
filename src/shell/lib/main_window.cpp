#include "shell/lib/main_window.h"

#include "addressbook/address_book_tab.h"
#include "common/language_table.h"
#include "explorer/computer_pane.h"
#include "explorer/elided_label.h"
#include "explorer/favourite_folders.h"
#include "explorer/pane_commands.h"
#include "explorer/phone_side_commands.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"
#include "installer/windows/install_command.h"
#include "obex/phone_folder_listing.h"
#include "shell/lib/phone_operations.h"
#include "shell/lib/set_form.h"
#include "settings/settings_store.h"
#include "sms/windows/sms_tab.h"
#include "shell/lib/widget_prompt.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

namespace {

// Design size of the window.
constexpr int DesignWidth = 901;
constexpr int DesignHeight = 739;

// Explorer tab, in the tab's coordinates: selectors and labels on the first
// row, path bars on the second, the panes below them, the command buttons
// under the panes.
constexpr int FirstRowTop = 3;
constexpr int LabelTop = 7;
constexpr int PathRowTop = 29;
constexpr int PaneTop = 52;
constexpr int SelectorWidth = 145;
constexpr int SmallButtonWidth = 21;
constexpr int SmallButtonHeight = 22;
constexpr int PathBarHeight = 21;
constexpr int CommandButtonHeight = 24;
// Rows of the window frame, menu, tabs, path bars and status bar that the
// panes leave free.
constexpr int PaneHeightAllowance = 171;
constexpr int CalendarHeightAllowance = 120;
constexpr int LabelGap = 30;
constexpr int LabelButtonGap = 4;

// value / divisor rounded to the nearest whole number, ties to even.
int RoundedQuotient(int value, int divisor) {
    int quotient = value / divisor;
    const int twice = 2 * (value % divisor);
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// The tab bar of TPageControl: every tab as wide as asked.
class FixedWidthTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    int tabWidth = 0;

protected:
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        if (tabWidth > 0)
            size.setWidth(tabWidth);
        return size;
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

}  // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    auto* bar = new FixedWidthTabBar(this);
    bar->setExpanding(false);
    bar->setElideMode(Qt::ElideRight);
    setTabBar(bar);
}

void TPageControl::SetTabWidth(int width) {
    auto* bar = static_cast<FixedWidthTabBar*>(tabBar());
    if (bar->tabWidth == width)
        return;
    bar->tabWidth = width;
    // Re-setting the icon size marks the tab layout as stale.
    bar->setIconSize(bar->iconSize());
    bar->updateGeometry();
}

int TPageControl::TabWidth() const { return static_cast<FixedWidthTabBar*>(tabBar())->tabWidth; }

TForm3::TForm3(const StartOptions& options, QWidget* parent)
    : QMainWindow(parent),
      engine(link, *this),
      port(engine.port),
      settings(processSettings()),
      startOptions(options) {
    setWindowTitle(ApplicationTitle);
    BuildMenu();

    Page = new TPageControl(this);
    Page->setObjectName("Page");
    setCentralWidget(Page);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    smsPage = new TSmsTab(port);
    engine.setSmsLineSink(smsPage);
    TabSheet2 = smsPage;
    TabSheet2->setObjectName("TabSheet2");
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    addressBook = new TAddressBookTab;
    TabSheet4 = addressBook;
    TabSheet4->setObjectName("TabSheet4");
    Page->addTab(TabSheet1, QStringLiteral("Průzkumník"));
    Page->addTab(TabSheet2, QStringLiteral("Práce s SMS"));
    Page->addTab(TabSheet3, QStringLiteral("Kalendář"));
    Page->addTab(TabSheet4, QStringLiteral("Adresář"));
    Calendar = new QCalendarWidget(TabSheet3);
    Calendar->setObjectName("Calendar");
    Calendar->setGridVisible(true);

    BuildExplorerTab();
    BuildPop1();
    paneCommands = new PaneCommands(*pcPane, *moPane, *paneFocus,
                                    {sbKopirovat, sbEditovat, sbNacist, sbPrejmenovat, sbAdresar, sbSmazat, Pop1,
                                     pAktualizovat, pKopirovat, pPrejmenovat, pNovyadresar, pSmazat},
                                    this);
    paneCommands->phoneConnected = [this] { return port.Connected(); };
    paneCommands->explorerShown = [this] { return visibleTab() == LinkTab::Explorer; };
    phoneCommands = std::make_unique<PhoneSideCommands>(link, engine, phoneOperations->transfers, *pcPane, *moPane,
                                                        paneCommands->busy);
    paneCommands->SetPhoneCommands(phoneCommands.get());
    favourites = new FavouriteFolders(*pcPane, *moPane, paneCommands->busy, this);
    connect(paneCommands, &PaneCommands::commandEnded, this, [this] {
        if (closeWhenIdle)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    BuildStatusBar();
    connect(Page, &QTabWidget::currentChanged, this, [this] { PageChange(); });

    resize(DesignWidth, DesignHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::BuildMenu() {
    QMenuBar* menu = menuBar();
    menu->setObjectName("MainMenu1");
    Nastaven1 = menu->addAction(QStringLiteral("Nastavení"));
    Nastaven1->setObjectName("Nastaven1");
    connect(Nastaven1, &QAction::triggered, this, &TForm3::Nastaven1Click);
    // Connecting is one command; its two sub-entries are kept but never shown.
    Pipojit1 = menu->addAction(QStringLiteral("Připojit"));
    Pipojit1->setObjectName("Pipojit1");
    Przkumnk1 = new QAction(QStringLiteral("OBEX"), this);
    Przkumnk1->setObjectName("Przkumnk1");
    Przkumnk1->setVisible(false);
    Ostan1 = new QAction(QStringLiteral("Ostatní"), this);
    Ostan1->setObjectName("Ostan1");
    Ostan1->setVisible(false);
    for (QAction* entry : {Pipojit1, Przkumnk1, Ostan1})
        connect(entry, &QAction::triggered, this, &TForm3::Ostan1Click);
    Konec = menu->addAction(QStringLiteral("Konec"));
    Konec->setObjectName("Konec");
    Konec->setVisible(false);
    connect(Konec, &QAction::triggered, this, &TForm3::KonecClick);
}

void TForm3::BuildStatusBar() {
    Status = statusBar();
    Status->setObjectName("Status");
    const int widths[] = {130, 550, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(Status);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
        statusPanels[static_cast<size_t>(i)] = panel;
        Status->addWidget(panel);
    }
    statusPanels[2]->setAlignment(Qt::AlignCenter);
    SetStatusPanel(0, QStringLiteral("Nepřipojeno"));
    SetStatusPanel(1, QStringLiteral("Offline"));
}

void TForm3::SetStatusPanel(int panel, const QString& text) {
    if (panel >= 0 && panel < 3)
        statusPanels[static_cast<size_t>(panel)]->setText(text);
}

QString TForm3::StatusPanel(int panel) const {
    if (panel < 0 || panel >= 3)
        return {};
    return statusPanels[static_cast<size_t>(panel)]->text();
}

void TForm3::BuildExplorerTab() {
    pcPane = new ComputerPane(TabSheet1);
    moPane = new PhonePane(TabSheet1);
    listPC = pcPane->listPC;
    ListMO = moPane->ListMO;
    sPCCesta = pcPane->sPCCesta;
    sMOCesta = moPane->sMOCesta;
    Combo1 = pcPane->Combo1;
    Combo2 = moPane->Combo2;
    Label1 = pcPane->Label1;
    Label2 = moPane->Label2;
    Button1 = pcPane->Button1;
    Button2 = pcPane->Button2;
    Button3 = moPane->Button3;
    Button5 = moPane->Button5;
    Button16 = pcPane->Button16;
    Button17 = moPane->Button17;

    for (QComboBox* selector : {Combo1, Combo2})
        selector->setGeometry(0, FirstRowTop, SelectorWidth, SmallButtonHeight);
    for (QPushButton* button : {Button1, Button2, Button3, Button5})
        button->resize(SmallButtonWidth, SmallButtonHeight);
    for (QPushButton* button : {Button16, Button17})
        button->resize(SmallButtonWidth, PathBarHeight);
    sPCCesta->move(0, PathRowTop);
    listPC->move(0, PaneTop);

    paneFocus = new PaneFocus(sPCCesta, listPC, sMOCesta, ListMO, this);
    pcPane->SetFocusGroup(paneFocus);
    moPane->AttachLink(link, engine, paneFocus);
    phoneListing = std::make_unique<PhoneFolderListing>(link, engine, *moPane);
    engine.setListingSink(phoneListing.get());
    phoneOperations = std::make_unique<PhoneOperations>(*this);
    engine.setOperationSteps(phoneOperations.get());
    sPCCesta->SetActive(true);
    // Clicking in a list or its path bar also re-lays out both lists.
    connect(listPC, &PaneList::paneActivated, this, &TForm3::RelayoutLists);
    connect(ListMO, &PaneList::paneActivated, this, &TForm3::RelayoutLists);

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
        auto* button = new QPushButton(QString::fromUtf8(c.caption), TabSheet1);
        button->setObjectName(c.name);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        *c.button = button;
    }
    const struct {
        QFrame** bevel;
        const char* name;
    } bevels[] = {{&Bevel5, "Bevel5"}, {&Bevel7, "Bevel7"}, {&Bevel2, "Bevel2"}, {&Bevel4, "Bevel4"}, {&Bevel6, "Bevel6"}};
    for (const auto& b : bevels) {
        auto* bevel = new QFrame(TabSheet1);
        bevel->setObjectName(b.name);
        bevel->setFrameShape(QFrame::VLine);
        bevel->setFrameShadow(QFrame::Sunken);
        *b.bevel = bevel;
    }
}

void TForm3::BuildPop1() {
    Pop1 = new QMenu(this);
    Pop1->setObjectName("Pop1");
    auto add = [this](QAction*& action, const char* name, const char* caption, const QKeySequence& keys) {
        action = Pop1->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setShortcut(keys);
    };
    add(pAktualizovat, "pAktualizovat", "Aktualizovat", QKeySequence(Qt::Key_F5));
    Pop1->addSeparator()->setObjectName("N1");
    add(pKopirovat, "pKopirovat", "Kopírovat", QKeySequence(Qt::CTRL | Qt::Key_T));
    add(pPrejmenovat, "pPrejmenovat", "Přejmenovat", QKeySequence(Qt::Key_F6));
    add(pNovyadresar, "pNovyadresar", "Nový adresář", QKeySequence(Qt::Key_F7));
    add(pSmazat, "pSmazat", "Smazat", QKeySequence(Qt::Key_F8));
    Pop1->addSeparator()->setObjectName("N2");
    add(Instalovat, "Instalovat", "Instalovat", QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(Instalovat, &QAction::triggered, this, &TForm3::InstalovatClick);
    for (PaneList* list : {listPC, ListMO}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ShowPop1(list, at); });
    }
}

void TForm3::ShowPop1(PaneList* list, const QPoint& at) {
    Pop1Popup();
    Pop1->popup(list->viewport()->mapToGlobal(at));
}

void TForm3::FormCreate() {
    QCoreApplication::setApplicationName(ApplicationTitle);
    LoadSettings(port, settings);
    // The command line decides for this run only; nothing of it is stored.
    if (startOptions.port)
        port.Port = *startOptions.port;
    if (startOptions.speed)
        port.baudRate = BaudRateFromNumber(*startOptions.speed);
    if (startOptions.lang)
        settings.langCode = *startOptions.lang;
    if (startOptions.installPort)
        settings.installPortName = *startOptions.installPort;
    connectAtStart = startOptions.connect;
    pcPane->pcPath.clear();
    ApplyLanguage(settings.langCode);
    pcPane->BuildDriveList();
    pcPane->ShowDriveSpace(ComputerPane::KibRounding::Nearest);
    ResetLinkState();
    // The program's own folder is not writable here: the favourites live in
    // the per-user data folder.
    favourites->Load(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void TForm3::ResetLinkState() {
    link.opStep = 0;
    link.moDepth = 1;
    link.listingBuffer.clear();
    link.downloadRequest = false;
    link.uploadRequest = false;
    link.deleteRequest = false;
    link.moveRequest = false;
    link.newFolderRequest = false;
}

void TForm3::FormShow() {
    pcPane->PCFolderListing(pcPane->pcPath);
    // Once the window is up, so that the connecting dialog has it to centre on.
    if (connectAtStart)
        QTimer::singleShot(0, this, &TForm3::Ostan1Click);
}

void TForm3::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown) {
        shown = true;
        FormShow();
    }
}

void TForm3::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm3::FormResize() {
    // The outer size, frame included, as the layout rules are written for it.
    const QRect outer = isVisible() ? frameGeometry() : geometry();
    const int W = outer.width();
    const int H = outer.height();
    const int half = RoundedQuotient(W, 2);

    Page->SetTabWidth(RoundedQuotient(W, 4) - 4);

    ListMO->setGeometry(half - 8, PaneTop, half - 10, H - PaneHeightAllowance);
    listPC->resize(half - 10, H - PaneHeightAllowance);

    sMOCesta->setGeometry(ListMO->x(), PathRowTop, ListMO->width() - 5 - Button17->width(), PathBarHeight);
    sPCCesta->resize(listPC->width() - 3 - Button16->width(), PathBarHeight);
    Button16->move(sPCCesta->x() + sPCCesta->width() + 2, PathRowTop);
    Button17->move(sMOCesta->x() + sMOCesta->width() + 2, PathRowTop);

    Button1->move(sMOCesta->width() - 2 * Button1->width() + 2 + Button16->width(), FirstRowTop);
    Button2->move(Button1->x() + Button1->width() + 2, FirstRowTop);
    Button3->move(sMOCesta->x() + sMOCesta->width() - 2 * Button1->width() + Button17->width(), FirstRowTop);
    Button5->move(Button3->x() + Button3->width() + 2, FirstRowTop);
    Combo2->move(sMOCesta->x(), FirstRowTop);
    // Each space label takes the room up to its pane's buttons; what does
    // not fit is elided and shown whole as the tooltip.
    const int labelHeight = Label1->sizeHint().height();
    const int label1Left = SelectorWidth + LabelGap;
    Label1->setGeometry(label1Left, LabelTop, std::max(0, Button1->x() - LabelButtonGap - label1Left), labelHeight);
    const int label2Left = Combo2->x() + Combo2->width() + LabelGap;
    Label2->setGeometry(label2Left, LabelTop, std::max(0, Button3->x() - LabelButtonGap - label2Left), labelHeight);

    const int commandWidth = W / 6;
    const int commandTop = ListMO->y() + ListMO->height() + 1;
    const std::array<QPushButton*, 6> commands = {sbKopirovat, sbEditovat, sbNacist, sbPrejmenovat, sbAdresar, sbSmazat};
    const std::array<QFrame*, 5> bevels = {Bevel5, Bevel7, Bevel2, Bevel4, Bevel6};
    for (size_t i = 0; i < commands.size(); ++i)
        commands[i]->setGeometry(static_cast<int>(i) * commandWidth, commandTop, commandWidth, CommandButtonHeight);
    for (size_t i = 0; i < bevels.size(); ++i)
        bevels[i]->setGeometry(commands[i + 1]->x() - 1, commandTop, 2, CommandButtonHeight);

    RelayoutLists();
    Calendar->setGeometry(0, 0, W, H - CalendarHeightAllowance);
}

void TForm3::RelayoutLists() {
    listPC->LayoutColumns();
    ListMO->LayoutColumns();
}

void TForm3::PageChange() {
    // Only while connected: the SMS tab leaves the phone's file mode, the
    // explorer tab lists the phone folder again in a new session.
    engine.tabShown(visibleTab());
}

LinkTab TForm3::visibleTab() const {
    switch (Page->currentIndex()) {
    case ExplorerTab:
        return LinkTab::Explorer;
    case SmsTab:
        return LinkTab::Sms;
    default:
        return LinkTab::Other;
    }
}

void TForm3::setStatusPanel(int panel, const QString& text) { SetStatusPanel(panel, text); }

void TForm3::setConnectCaption(const QString& text) { Pipojit1->setText(text); }

void TForm3::clearPhoneList() { ListMO->clear(); }

void TForm3::setPhoneNavigationEnabled(bool enabled) {
    Button3->setEnabled(enabled);
    Button5->setEnabled(enabled);
    favourites->Pidataktulnadres2->setEnabled(enabled);
}

void TForm3::setPhoneFavouritesEnabled(bool enabled) { Button17->setEnabled(enabled); }

void TForm3::focusComputerPane() { paneFocus->Activate(PaneFocus::Side::Computer); }

void TForm3::Pop1Popup() {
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

void TForm3::InstalovatClick() {
    // The window may have made a descriptor in the folder.
    if (::InstalovatClick(this, pcPane->pcPath, listPC->SelectedCaption(), settings.installPortName,
                          settings.installBaudRate))
        pcPane->PCFolderListing(pcPane->pcPath);
}

void TForm3::KonecClick() { close(); }

bool TForm3::FormCloseQuery() {
    // A running copy is stopped before its next entry; the window closes
    // once it has ended.
    if (paneCommands->busy.active()) {
        paneCommands->busy.requestCancel();
        closeWhenIdle = true;
        return false;
    }
    // A failure has shown its error box; the window closes all the same.
    favourites->Save();
    port.Close();
    return true;
}

void TForm3::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TForm3::Nastaven1Click() {
    {
        TSetForm form(port, settings, this);
        if (form.exec() == 1) {
            ConfirmSettings(form, port);
            ApplyLanguage(settings.langCode);
        }
    }
    // New column captions show once the list is laid out again.
    listPC->resize(listPC->width() + 1, listPC->height());
    listPC->resize(listPC->width() - 1, listPC->height());
    listPC->LayoutColumns();
}
