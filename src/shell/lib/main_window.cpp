// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/main_window.h"

#include "addressbook/address_book_tab.h"
#include "common/language_table.h"
#include "common/rounded_quotient.h"
#include "explorer/computer_pane.h"
#include "explorer/elided_label.h"
#include "explorer/explorer_tab.h"
#include "explorer/favourite_folders.h"
#include "explorer/pane_commands.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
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
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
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
// These dimensions are the starting size given by the constructor's resize().
constexpr int DesignHeight = 739;

// Rows of the window frame, menu, tabs and status bar the calendar leaves
// free.
constexpr int CalendarHeightAllowance = 120;

// The outer size, frame included, as the layout rules are written for it.
QRect OuterGeometry(const QWidget& window) { return window.isVisible() ? window.frameGeometry() : window.geometry(); }

// The tab bar of TPageControl: every tab as wide as asked.
class FixedWidthTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    // A width of 0 keeps each tab at the size QTabBar would give it. Any positive value replaces
    // that width for every tab.
    int tabWidth = 0;

protected:
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        if (tabWidth > 0)
            size.setWidth(tabWidth);
        return size;
    }
    // Returning the full width as the minimum keeps the bar from squeezing tabs below the asked
    // width.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

}  // namespace

// With expanding off, the tabs keep the width from tabSizeHint instead of stretching to fill the
// bar.
TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    auto* bar = new FixedWidthTabBar(this);
    bar->setExpanding(false);
    bar->setElideMode(Qt::ElideRight);
    setTabBar(bar);
}

void TPageControl::SetTabWidth(int width) {
    auto* bar = static_cast<FixedWidthTabBar*>(tabBar());
    // An unchanged width returns at once, so the repeated calls from FormResize do not force a
    // relayout each time.
    if (bar->tabWidth == width)
        return;
    bar->tabWidth = width;
    // Re-setting the icon size marks the tab layout as stale.
    bar->setIconSize(bar->iconSize());
    bar->updateGeometry();
}

int TPageControl::TabWidth() const { return static_cast<FixedWidthTabBar*>(tabBar())->tabWidth; }

// `port` is taken from the engine's own port, and `settings` is the process-wide ProcessSettings
// that LoadSettings fills later in FormCreate.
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
    explorerPage = new TExplorerTab;
    TabSheet1 = explorerPage;
    TabSheet1->setObjectName("TabSheet1");
    // The SMS tab shares the main port, and the engine hands it the lines it receives for SMS
    // work.
    smsPage = new TSmsTab(port);
    engine.setSmsLineSink(smsPage);
    TabSheet2 = smsPage;
    TabSheet2->setObjectName("TabSheet2");
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    addressBook = new TAddressBookTab;
    TabSheet4 = addressBook;
    TabSheet4->setObjectName("TabSheet4");
    // The Czech captions last only until PlaceLanguageLines replaces them by index. The order here
    // fixes those indices 0 to 3.
    Page->addTab(TabSheet1, QStringLiteral("Průzkumník"));
    Page->addTab(TabSheet2, QStringLiteral("Práce s SMS"));
    Page->addTab(TabSheet3, QStringLiteral("Kalendář"));
    Page->addTab(TabSheet4, QStringLiteral("Adresář"));

    PlaceExplorerTab();
    // If a close was refused while a copy ran, the window closes once the command has ended. The
    // close is queued, so the end-of-command handlers return first.
    connect(paneCommands, &PaneCommands::commandEnded, this, [this] {
        if (closeWhenIdle)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    BuildStatusBar();
    connect(Page, &QTabWidget::currentChanged, this, [this] { PageChange(); });

    resize(DesignWidth, DesignHeight);
    // The window is centred on the free area of the primary screen. If there is no screen, it
    // stays at its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // FormCreate runs last because it needs the panes, the status bar and the tabs built above.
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
    // All three actions share one handler, so the hidden ones behave like the visible connect
    // entry.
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
    // Panel 0 shows the connection state, panel 1 the port and speed or "Offline", and panel 2 is
    // centred.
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
    // An index outside 0 to 2 is ignored, as StatusPanel returns an empty string for it.
    if (panel >= 0 && panel < 3)
        statusPanels[static_cast<size_t>(panel)]->setText(text);
}

QString TForm3::StatusPanel(int panel) const {
    if (panel < 0 || panel >= 3)
        return {};
    return statusPanels[static_cast<size_t>(panel)]->text();
}

// The explorer tab owns these widgets. The window keeps its own pointers to them under the names
// the rest of its code uses.
void TForm3::PlaceExplorerTab() {
    pcPane = explorerPage->pcPane;
    moPane = explorerPage->moPane;
    paneFocus = explorerPage->paneFocus;
    paneCommands = explorerPage->paneCommands;
    favourites = explorerPage->favourites;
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
    connect(explorerPage->Instalovat, &QAction::triggered, this, &TForm3::InstalovatClick);

    // The phone behind the phone pane: the transfer starters, then the
    // listings.
    phoneOperations = std::make_unique<PhoneOperations>(*this);
    explorerPage->AttachLink(link, engine, phoneOperations->transfers);
    explorerPage->paneCommands->SetExplorerShown([this] { return visibleTab() == LinkTab::Explorer; });
    phoneListing = std::make_unique<PhoneFolderListing>(link, engine, explorerPage->PhoneView());
    engine.setListingSink(phoneListing.get());
}

void TForm3::FormCreate() {
    QCoreApplication::setApplicationName(ApplicationTitle);
    // The stored values are loaded first, so each command-line option can then overwrite its own
    // field.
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
    // ApplyLanguage rebuilds the drive list only when the language file loads. This call builds it
    // even when loading failed.
    pcPane->BuildDriveList();
    pcPane->ShowDriveSpace(ComputerPane::KibRounding::Nearest);
    ResetLinkState();
    // The program's own folder is not writable here: the favourites live in
    // the per-user data folder.
    favourites->Load(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void TForm3::ResetLinkState() {
    link.opStep = LinkStep::Idle;
}

void TForm3::FormShow() {
    // The computer pane's first listing waits for the first show, and showEvent makes sure it
    // happens only once.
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

// The outer size, frame included, drives every rule. Each tab gets a quarter of the width, rounded
// by RoundedQuotient, less 4: W = 900 gives 221 px per tab.
void TForm3::FormResize() {
    const QRect outer = OuterGeometry(*this);
    const int W = outer.width();
    const int H = outer.height();

    Page->SetTabWidth(RoundedQuotient(W, 4) - 4);

    explorerPage->FormResize(W, H);
    // PlaceCalendar does nothing until the calendar has been built.
    PlaceCalendar();
}

// The calendar is created only on the first switch to its tab, from PageChange.
void TForm3::BuildCalendar() {
    Calendar = new QCalendarWidget(TabSheet3);
    Calendar->setObjectName("Calendar");
    Calendar->setGridVisible(true);
    PlaceCalendar();
    Calendar->show();
}

void TForm3::PlaceCalendar() {
    if (!Calendar)
        return;
    const QRect outer = OuterGeometry(*this);
    // The calendar is as wide as the outer window and 120 px shorter: an outer height of 739 gives
    // a 619 px calendar.
    Calendar->setGeometry(0, 0, outer.width(), outer.height() - CalendarHeightAllowance);
}

void TForm3::RelayoutLists() { explorerPage->RelayoutLists(); }

void TForm3::PageChange() {
    if (!Calendar && Page->currentIndex() == CalendarTab)
        BuildCalendar();
    // Only while connected: the SMS tab leaves the phone's file mode, the
    // explorer tab lists the phone folder again in a new session.
    engine.tabShown(visibleTab());
}

// Every tab index other than the explorer and SMS tabs, including the calendar and the address
// book, maps to Other.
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

void TForm3::clearPhoneList() { moPane->model.ClearRows(); }

// The phone pane's Button3, Button5 and the favourites entry Pidataktulnadres2 are switched
// together.
void TForm3::setPhoneNavigationEnabled(bool enabled) {
    Button3->setEnabled(enabled);
    Button5->setEnabled(enabled);
    favourites->Pidataktulnadres2->setEnabled(enabled);
}

void TForm3::setPhoneFavouritesEnabled(bool enabled) { Button17->setEnabled(enabled); }

void TForm3::focusComputerPane() { paneFocus->Activate(PaneFocus::Side::Computer); }

void TForm3::Pop1Popup() { explorerPage->Pop1Popup(); }

// The computer folder is listed again only when the installer command returns true.
void TForm3::InstalovatClick() {
    // The window may have made a descriptor in the folder.
    if (::InstalovatClick(this, pcPane->pcPath, listPC->SelectedCaption(), settings.installPortName,
                          settings.installBaudRate))
        pcPane->PCFolderListing(pcPane->pcPath);
}

void TForm3::KonecClick() { close(); }

// While a copy is running, the first close only asks it to stop and refuses. The commandEnded
// handler in the constructor then closes the window again.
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
        // 1 is QDialog::Accepted. The language is applied after ConfirmSettings, so a newly chosen
        // code takes effect at once.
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
