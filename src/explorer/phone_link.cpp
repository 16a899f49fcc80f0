// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/phone_link.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/nested_wait.h"
#include "explorer/computer_pane.h"
#include "explorer/core/command_busy.h"
#include "explorer/core/phone_folder_model.h"
#include "explorer/elided_label.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/phone_pane.h"
#include "link/link_engine.h"
#include "link/link_state.h"
#include "obex/phone_transfers.h"

// Connects the phone commands and the phone listing code to the link state, the link engine, the
// transfer starters and both panes. A command moves the path in the link state, starts a listing
// through the pane, and then blocks in WaitForListing, which processes events until the phone
// folder model leaves its listing state or a new session starts. Listings that arrive come back
// through the view methods, which turn them into pane rows for the model. When the link drops, the
// model is told that any outstanding listing has failed, so a waiting command's end condition can
// be met.
PhoneLink::PhoneLink(LinkState& state, LinkEngine& engine, PhoneTransfers& transfers, ComputerPane& pcPane,
                     PhonePane& moPane, const CommandBusy& busy, QObject* parent)
    : QObject(parent),
      link(state),
      engine(engine),
      transfers(transfers),
      pcPane(pcPane),
      moPane(moPane),
      model(moPane.model),
      busy(busy) {
    // A listing under way when the link goes down will not come.
    connect(&engine, &LinkEngine::linkChanged, this, [this] {
        // Only a drop is acted on; a link change that leaves the port connected leaves the listing
        // alone.
        if (!Connected())
            model.ListingFailed();
    });
}

bool PhoneLink::Idle() const { return link.opStep == LinkStep::Idle; }

void PhoneLink::SetPath(const QStringList& components) {
    link.moPath = components;
}

void PhoneLink::StartListing() {
    // A listing or a memory-size query still in flight is superseded: the
    // new session starts from nothing.
    engine.startPhoneListing();
}

bool PhoneLink::Connected() const { return engine.port.Connected(); }

bool PhoneLink::CancelRequested() const { return busy.cancelRequested(); }

QStringList PhoneLink::PhonePath() const { return link.moPath.components(); }

void PhoneLink::WaitForListing(int listingsBefore) {
    // The session is read before waiting, so a StartListing from elsewhere ends the wait even
    // while the model still says Listing.
    const std::uint64_t session = engine.session();
    // Ends when the listing has arrived or failed, or a new session has
    // superseded it; every reply is news.
    WaitForNews(
        [&] { return model.State() != PhoneFolderModel::ListingState::Listing || engine.session() != session; },
        listingSilenceMs, WaitLimit::FromLastNews, std::pair{&model, &PhoneFolderModel::stateChanged},
        std::pair{&engine, &LinkEngine::linkChanged});
    // A rise in the count of finished listings means success, whatever else ended the wait.
    if (model.ListingsDone() != listingsBefore)
        return;
    // A failed listing or a closed port ends the command with CommandStopped, which carries no
    // message; silence for listingSilenceMs or a superseding session is reported as a cancelled
    // transfer.
    if (model.State() == PhoneFolderModel::ListingState::Failed || !Connected())
        throw CommandStopped{};
    throw Chyba(LanguageText(LangLine::TransferCancelled));
}

void PhoneLink::ListPhoneFolder(const QStringList& folder) {
    // The count is read before the pane asks, so a listing that finished earlier cannot pass for
    // the new one.
    const int before = model.ListingsDone();
    moPane.ListFolder(folder);
    WaitForListing(before);
}

void PhoneLink::EnterPhoneFolder(const QString& name) {
    const int before = model.ListingsDone();
    moPane.EnterSubfolder(name);
    WaitForListing(before);
}

// With false, only the path and the path bar move back; nothing is listed, so no wait follows.
void PhoneLink::LeavePhoneFolder() { moPane.LeaveSubfolder(false); }

void PhoneLink::ShowPhonePath(const QStringList& folder) {
    SetPath(folder);
    moPane.sMOCesta->setText(PhonePane::PathText(folder));
}

void PhoneLink::ShowComputerFolder(const QString& folder) { pcPane.PCFolderListing(folder); }

void PhoneLink::Upload(const QString& localFolder, const QString& name) {
    link.linkReady = true;
    transfers.NahratSoubor({name, localFolder});
}

void PhoneLink::Download(const QString& name, const QString& localFolder) {
    transfers.DownloadToPC({name, localFolder, {}});
}

void PhoneLink::Delete(const QString& name) { transfers.DeletePhoneEntry({name}); }

void PhoneLink::Rename(const QString& oldName, const QString& newName) { transfers.MovePhoneEntry({oldName, newName}); }

void PhoneLink::CreateFolder(const QString& name) { transfers.CreatePhoneFolder({name}); }

// Puts "[..]" first when asked, then each listing row as a folder or file, and stores them under
// the current phone path; the phone pane redraws its list when the model reports rowsChanged.
void PhoneLink::showPhoneRows(const QList<ListingRow>& rows, bool withParent) {
    QList<PaneRow> paneRows;
    if (withParent)
        paneRows.append(PaneRow{ParentCaption, {}, {}, RowKind::Parent});
    for (const ListingRow& row : rows)
        paneRows.append(PaneRow{row.caption, row.size, row.date, row.isFolder ? RowKind::Folder : RowKind::File});
    // The rows are filed under the path in the link state at arrival, not the path the listing was
    // started for.
    model.SetListing(link.moPath.components(), paneRows);
}

void PhoneLink::setMemoryLabel(const QString& text) { moPane.Label2->setText(text); }

void PhoneLink::restoreListCursor() { moPane.ListMO->unsetCursor(); }

void PhoneLink::focusFirstPhoneRow() {
    // Focus comes first, so the list emits paneActivated and becomes the active pane before its
    // first row is selected.
    moPane.ListMO->setFocus(Qt::OtherFocusReason);
    moPane.ListMO->SelectFirstRow();
}
