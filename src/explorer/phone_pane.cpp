// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/phone_pane.h"

#include "explorer/codec/favourite_records.h"
#include "explorer/core/command_busy.h"
#include "explorer/elided_label.h"
#include "explorer/pane_focus.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_link.h"

#include <QComboBox>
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
    // The list draws the model.
    connect(&model, &PhoneFolderModel::rowsChanged, this, [this] { ListMO->SetRows(model.Rows()); });
}

void PhonePane::AttachLink(PhoneLink* phone, PaneFocus* focus) {
    link = phone;
    focusGroup = focus;
}

QString PhonePane::PathText(const QStringList& moPath) { return PhoneFavouritePath(moPath); }

void PhonePane::ActivatePane() {
    if (focusGroup)
        focusGroup->Activate(PaneFocus::Side::Phone);
}

void PhonePane::StartListing() {
    if (!link)
        return;
    const QStringList path = link->PhonePath();
    sMOCesta->setText(PathText(path));
    ListMO->setCursor(Qt::WaitCursor);
    model.BeginListing(path);
    link->StartListing();
}

QStringList PhonePane::CurrentPath() const { return link ? link->PhonePath() : QStringList(); }

bool PhonePane::BelowTopLevel() const { return link && !link->PhonePath().isEmpty(); }

bool PhonePane::Blocked() const { return commandBusy && commandBusy->active(); }

void PhonePane::ListMODblClick() {
    if (!link || Blocked())
        return;
    const std::optional<PaneRow> row = ListMO->SelectedRow();
    if (!row || row->kind == RowKind::File)
        return;
    QStringList path = link->PhonePath();
    if (row->kind == RowKind::Parent) {
        // There is no "[..]" at the top level; nothing above it to go to.
        if (path.isEmpty())
            return;
        path.removeLast();
    } else {
        // A folder without a name cannot be entered on the phone.
        if (row->entryName().isEmpty())
            return;
        path.append(row->entryName());
    }
    link->SetPath(path);
    StartListing();
}

void PhonePane::EnterSubfolder(const QString& name) {
    if (!link || name.isEmpty())
        return;
    link->SetPath(link->PhonePath() << name);
    StartListing();
}

void PhonePane::LeaveSubfolder(bool list) {
    if (!link || link->PhonePath().isEmpty())
        return;
    QStringList path = link->PhonePath();
    path.removeLast();
    link->SetPath(path);
    if (list)
        StartListing();
    else
        sMOCesta->setText(PathText(path));
}

bool PhonePane::GoToFolder(const QStringList& components) {
    if (!link || Blocked() || !link->Connected())
        return false;
    // A walk or a listing in flight belongs to another session.
    if (!link->Idle())
        return false;
    ListFolder(components);
    return true;
}

void PhonePane::ListFolder(const QStringList& components) {
    if (!link)
        return;
    link->SetPath(components);
    StartListing();
}

void PhonePane::Button3Click() {
    if (!link || Blocked())
        return;
    ActivatePane();
    sMOCesta->clear();
    link->SetPath({});
    // The rows shown stay until the top level's listing arrives.
    model.BeginListing({}, PhoneFolderModel::OldRows::Keep);
    link->StartListing();
}

void PhonePane::Button5Click() {
    if (!link || link->PhonePath().isEmpty() || Blocked())
        return;
    ActivatePane();
    QStringList path = link->PhonePath();
    path.removeLast();
    link->SetPath(path);
    StartListing();
}

void PhonePane::Refresh() {
    if (link && link->Connected() && !Blocked())
        StartListing();
}
