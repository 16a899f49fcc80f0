#include "explorer/phone_pane.h"

#include "explorer/codec/favourite_records.h"
#include "explorer/command_busy.h"
#include "explorer/elided_label.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "link/link_engine.h"
#include "link/link_state.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

PhonePane::PhonePane(QWidget* tab) : QObject(tab) {
    // The one phone family the program speaks to; the selector changes nothing.
    Combo2 = new QComboBox(tab);
    Combo2->setObjectName("Combo2");
    Combo2->addItem(QStringLiteral("Telvorin"));
    Label2 = new ElidedLabel(tab);
    Label2->setObjectName("Label2");
    // Usable only while the phone's current folder lies below its top level:
    // the CONNECT request disables them, every SETPATH enables them.
    Button3 = new QPushButton(QStringLiteral("\\"), tab);
    Button3->setObjectName("Button3");
    Button3->setEnabled(false);
    Button5 = new QPushButton(QStringLiteral(".."), tab);
    Button5->setObjectName("Button5");
    Button5->setEnabled(false);
    sMOCesta = new PathBar(tab);
    sMOCesta->setObjectName("sMOCesta");
    // Enabled once connected.
    Button17 = new QPushButton(QStringLiteral("*"), tab);
    Button17->setObjectName("Button17");
    Button17->setEnabled(false);
    ListMO = new PaneList(true, tab);
    ListMO->setObjectName("ListMO");
    ListMO->SetColumnCaptions(QStringLiteral("Jméno"), QStringLiteral("Velikost"), QStringLiteral("Datum"));

    connect(Button3, &QPushButton::clicked, this, &PhonePane::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &PhonePane::Button5Click);
    connect(ListMO, &QTreeWidget::itemDoubleClicked, this, [this] { ListMODblClick(); });
    ListMO->keyHandler = [this](QKeyEvent* event) { return HandleKey(event); };
}

void PhonePane::AttachLink(LinkState& state, LinkEngine& linkEngine, PaneFocus* focus) {
    link = &state;
    engine = &linkEngine;
    focusGroup = focus;
}

QString PhonePane::PathText(const QStringList& moPath) { return PhoneFavouritePath(moPath); }

void PhonePane::ActivatePane() {
    if (focusGroup)
        focusGroup->Activate(PaneFocus::Side::Phone);
}

void PhonePane::StartListing() {
    if (!link || !engine)
        return;
    sMOCesta->setText(PathText(link->moPath));
    ListMO->setCursor(Qt::WaitCursor);
    ListMO->clear();
    // A listing or a memory-size query still in flight is superseded: the
    // new session starts from nothing.
    engine->startPhoneListing();
}

QStringList PhonePane::CurrentPath() const { return link ? link->moPath : QStringList(); }

bool PhonePane::BelowTopLevel() const { return link && !link->moPath.isEmpty(); }

bool PhonePane::Blocked() const { return commandBusy && commandBusy->active(); }

void PhonePane::ListMODblClick() {
    if (!link || Blocked())
        return;
    const std::optional<PaneRow> row = ListMO->SelectedRow();
    if (!row || row->kind == RowKind::File)
        return;
    if (row->kind == RowKind::Parent) {
        // There is no "[..]" at the top level; nothing above it to go to.
        if (link->moPath.isEmpty())
            return;
        link->moPath.removeLast();
        --link->moDepth;
    } else {
        // A folder without a name cannot be entered on the phone.
        if (row->entryName().isEmpty())
            return;
        link->moPath.append(row->entryName());
        ++link->moDepth;
    }
    StartListing();
}

void PhonePane::EnterSubfolder(const QString& name) {
    if (!link || name.isEmpty())
        return;
    link->moPath.append(name);
    ++link->moDepth;
    StartListing();
}

void PhonePane::LeaveSubfolder(bool list) {
    if (!link || link->moPath.isEmpty())
        return;
    link->moPath.removeLast();
    --link->moDepth;
    if (list)
        StartListing();
    else
        sMOCesta->setText(PathText(link->moPath));
}

bool PhonePane::GoToFolder(const QStringList& components) {
    if (!link || !engine || Blocked() || !engine->port.Connected())
        return false;
    // A walk or a listing in flight belongs to another session.
    if (link->opStep != 0)
        return false;
    ListFolder(components);
    return true;
}

void PhonePane::ListFolder(const QStringList& components) {
    if (!link)
        return;
    link->moPath = components;
    link->moDepth = static_cast<std::int32_t>(components.size()) + 1;
    link->setPathIndex = 0;
    StartListing();
}

void PhonePane::Button3Click() {
    if (!link || !engine || Blocked())
        return;
    ActivatePane();
    sMOCesta->clear();
    link->moDepth = 1;
    link->moPath.clear();
    engine->startPhoneListing();
}

void PhonePane::Button5Click() {
    if (!link || link->moPath.isEmpty() || Blocked())
        return;
    ActivatePane();
    link->moPath.removeLast();
    --link->moDepth;
    StartListing();
}

void PhonePane::Refresh() {
    if (engine && engine->port.Connected() && !Blocked())
        StartListing();
}

bool PhonePane::HandleKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ListMODblClick();
        return true;
    }
    return false;
}

void PhonePane::showPhoneRows(const QList<ListingRow>& rows, bool withParent) {
    QList<PaneRow> paneRows;
    if (withParent)
        paneRows.append(PaneRow{ParentCaption, {}, {}, RowKind::Parent});
    for (const ListingRow& row : rows)
        paneRows.append(PaneRow{row.caption, row.size, row.date, row.isFolder ? RowKind::Folder : RowKind::File});
    SortPaneRows(paneRows);
    ListMO->SetRows(paneRows);
    ++listingsShown;
    Q_EMIT listingShown();
}

QString PhonePane::memoryLabel() const { return Label2->text(); }

void PhonePane::setMemoryLabel(const QString& text) {
    Label2->setText(text);
}

void PhonePane::restoreListCursor() { ListMO->unsetCursor(); }

void PhonePane::focusFirstPhoneRow() {
    ListMO->setFocus(Qt::OtherFocusReason);
    ListMO->SelectFirstRow();
}
