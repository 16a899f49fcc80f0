// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/elided_label.h"
#include "link/link_engine.h"
#include "link/link_interfaces.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "shell/lib/command_line.h"

#include <QMainWindow>
#include <QTabWidget>
#include <array>
#include <memory>

class ComputerPane;
class FavouriteFolders;
class PaneCommands;
class PaneFocus;
class PaneList;
class PathBar;
class PhoneFolderListing;
class PhoneOperations;
class PhonePane;
class QAction;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class TAddressBookTab;
class TExplorerTab;
class TSmsTab;
struct ProcessSettings;

// The tab control of the main window; every tab is given one width.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    void SetTabWidth(int width);
    int TabWidth() const;
};

// The application's only permanent window: the menu, the four tabs (file
// explorer, SMS, calendar, address book) and the status bar. It owns the link
// to the phone and is the link's view of the screen.
class TForm3 : public QMainWindow, public LinkView {
    Q_OBJECT
public:
    enum Tab { ExplorerTab = 0, SmsTab = 1, CalendarTab = 2, AddressBookTab = 3 };

    explicit TForm3(const StartOptions& options = {}, QWidget* parent = nullptr);
    ~TForm3() override;

    // Main menu.
    QAction* Nastaven1;
    QAction* Pipojit1;
    QAction* Przkumnk1;  // hidden
    QAction* Ostan1;     // hidden
    QAction* Konec;      // hidden

    TPageControl* Page;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    QStatusBar* Status;

    // File explorer tab, and its parts as the rest of the window reaches
    // them.
    TExplorerTab* explorerPage;
    ComputerPane* pcPane;
    PhonePane* moPane;
    PaneFocus* paneFocus;
    // Refresh, edit, copy, rename, new folder and delete in both panes.
    PaneCommands* paneCommands;
    // The favourite folders of both panes and their menus.
    FavouriteFolders* favourites;
    PaneList* listPC;
    PaneList* ListMO;
    PathBar* sPCCesta;
    PathBar* sMOCesta;
    QComboBox* Combo1;
    QComboBox* Combo2;
    ElidedLabel* Label1;
    ElidedLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button5;
    QPushButton* Button16;
    QPushButton* Button17;

    TSmsTab* smsPage;
    // Made when its tab is first shown: of all the window's widgets it takes
    // the longest to build, and nothing reads it before.
    QCalendarWidget* Calendar = nullptr;
    TAddressBookTab* addressBook;

    // The shared link state, the exchange with the phone (with the step timer
    // `Timer` and the watchdog `Timer9`) and the main serial port.
    LinkState link;
    LinkEngine engine;
    SerialChannel& port;
    ProcessSettings& settings;
    // Asked for on the command line: connect once the window is shown.
    bool connectAtStart = false;
    // Downloads, uploads and file operations on the phone, each in a
    // transfer dialog; the starters are phoneOperations->transfers.
    std::unique_ptr<PhoneOperations> phoneOperations;

    // Status bar panels 0 to 2.
    void SetStatusPanel(int panel, const QString& text);
    QString StatusPanel(int panel) const;

    void FormCreate();
    void FormShow();
    void FormResize();
    void PageChange();
    void Pop1Popup();
    // Opens the installer for the computer pane's selected file.
    void InstalovatClick();
    void KonecClick();
    bool FormCloseQuery();
    void Nastaven1Click();
    // The connect menu entry: connects when the main port is closed (the
    // connecting dialog), disconnects when it is open.
    void Ostan1Click();

    // Loads the language file of `code` and puts its lines on the window.
    void ApplyLanguage(const QString& code);
    // The same from a given file; false (after the error box) when it cannot
    // be read, leaving every caption as it was and the phone pane disabled.
    bool ApplyLanguageFile(const QString& path);

    // LinkView.
    LinkTab visibleTab() const override;
    void setStatusPanel(int panel, const QString& text) override;
    void setConnectCaption(const QString& text) override;
    void clearPhoneList() override;
    void setPhoneNavigationEnabled(bool enabled) override;
    void setPhoneFavouritesEnabled(bool enabled) override;
    void focusComputerPane() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildStatusBar();
    void PlaceExplorerTab();
    void BuildCalendar();
    void PlaceCalendar();
    void PlaceLanguageLines();
    void RelayoutLists();
    void ResetLinkState();
    void ConnectToPhone();
    void DisconnectFromPhone();

    StartOptions startOptions;
    // Turns the phone's folder listings into the phone pane's rows.
    std::unique_ptr<PhoneFolderListing> phoneListing;
    std::array<QLabel*, 3> statusPanels{};
    bool shown = false;
    // Closing was asked for while a pane command ran; it closes when the
    // command has ended.
    bool closeWhenIdle = false;
};
