// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/core/pane_rows.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

// One folder of the phone without any widget: the rows of the folder last
// listed with their kinds, the phone path those rows belong to, and whether a
// listing is under way. The phone's folder listing fills it, the phone pane
// draws it and the phone-side commands read it; nobody reads rows back from
// the list on the screen.
class PhoneFolderModel : public QObject {
    Q_OBJECT
public:
    enum class ListingState { Idle, Listing, Failed };

    explicit PhoneFolderModel(QObject* parent = nullptr);

    // "[..]" first (below the top level), then folders, then files.
    const QList<PaneRow>& Rows() const { return rows; }
    // The folder the rows are of (or are being fetched for), as components
    // from the memory root down; empty at the top level.
    const QStringList& Path() const { return path; }
    ListingState State() const { return state; }
    // How many listings have arrived so far: a command waiting for one
    // compares it with the count before it asked.
    int ListingsDone() const { return listingsDone; }
    // The names of the listed entries ("[..]" not among them), case-folded:
    // the phone's file system does not tell names apart by case.
    QSet<QString> EntryNames() const;

    // A listing of `folder` has been asked for; the rows shown so far go
    // unless they are kept.
    enum class OldRows { Drop, Keep };
    void BeginListing(const QStringList& folder, OldRows old = OldRows::Drop);
    // The listing of `folder` has arrived: the rows in the panes' order.
    void SetListing(const QStringList& folder, QList<PaneRow> listed);
    // The link went away while a listing was under way.
    void ListingFailed();
    // The rows are gone (a new session begins, or the link failed); the
    // path and state stay.
    void ClearRows();

Q_SIGNALS:
    void rowsChanged();
    // Listing, arrived (idle again) or failed.
    void stateChanged();

private:
    void SetState(ListingState next);

    QList<PaneRow> rows;
    QStringList path;
    ListingState state = ListingState::Idle;
    int listingsDone = 0;
};
