// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/core/phone_folder_model.h"

PhoneFolderModel::PhoneFolderModel(QObject* parent) : QObject(parent) {}

// Each row's name is case-folded, so "Photo.JPG" and "photo.jpg" give one set entry; the "[..]"
// row is left out.
QSet<QString> PhoneFolderModel::EntryNames() const {
    QSet<QString> names;
    for (const PaneRow& row : rows)
        if (row.kind != RowKind::Parent)
            names.insert(row.entryName().toCaseFolded());
    return names;
}

void PhoneFolderModel::BeginListing(const QStringList& folder, OldRows old) {
    path = folder;
    if (old == OldRows::Drop)
        ClearRows();
    SetState(ListingState::Listing);
}

void PhoneFolderModel::SetListing(const QStringList& folder, QList<PaneRow> listed) {
    SortPaneRows(listed);
    path = folder;
    rows = listed;
    // The count goes up before either signal is emitted, so a slot on rowsChanged already sees
    // this listing counted.
    ++listingsDone;
    Q_EMIT rowsChanged();
    SetState(ListingState::Idle);
}

// Only a listing under way turns into Failed; an idle or already failed model is left as it is.
void PhoneFolderModel::ListingFailed() {
    if (state == ListingState::Listing)
        SetState(ListingState::Failed);
}

void PhoneFolderModel::ClearRows() {
    rows.clear();
    Q_EMIT rowsChanged();
}

void PhoneFolderModel::SetState(ListingState next) {
    // Signals only on a real change, so setting the same state twice emits stateChanged once.
    if (state == next)
        return;
    state = next;
    Q_EMIT stateChanged();
}
