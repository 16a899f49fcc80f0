// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "explorer/core/phone_command_host.h"
#include "obex/phone_folder_listing.h"

#include <QObject>
#include <cstdint>

class CommandBusy;
class ComputerPane;
class LinkEngine;
class PhoneFolderModel;
class PhonePane;
class PhoneTransfers;
struct LinkState;

// The explorer's one way to the phone: the only place that touches the link
// state, the link engine and the transfer starters. It moves the phone path,
// starts listings, puts arriving listings into the phone folder model, and
// runs the phone-side commands' transfers one by one, waiting for listings
// in between.
class PhoneLink : public QObject, public PhoneCommandHost, public PhoneListingView {
    Q_OBJECT
public:
    PhoneLink(LinkState& state, LinkEngine& engine, PhoneTransfers& transfers, ComputerPane& pcPane,
              PhonePane& moPane, const CommandBusy& busy, QObject* parent = nullptr);

    // No walk or listing is in flight.
    bool Idle() const;
    // Makes `components` the phone path (the next walk enters them from the
    // top level); nothing is sent.
    void SetPath(const QStringList& components);
    // Starts a whole new session that walks the phone path and lists it.
    void StartListing();

    // How long a phone listing may stay silent before a command gives up.
    int listingSilenceMs = 30000;

    // PhoneCommandHost.
    bool Connected() const override;
    bool CancelRequested() const override;
    QStringList PhonePath() const override;
    void ListPhoneFolder(const QStringList& folder) override;
    void EnterPhoneFolder(const QString& name) override;
    void LeavePhoneFolder() override;
    void ShowPhonePath(const QStringList& folder) override;
    void ShowComputerFolder(const QString& folder) override;
    void Upload(const QString& localFolder, const QString& name) override;
    void Download(const QString& name, const QString& localFolder) override;
    void Delete(const QString& name) override;
    void Rename(const QString& oldName, const QString& newName) override;
    void CreateFolder(const QString& name) override;

    // PhoneListingView.
    void showPhoneRows(const QList<ListingRow>& rows, bool withParent) override;
    void setMemoryLabel(const QString& text) override;
    void restoreListCursor() override;
    void focusFirstPhoneRow() override;

private:
    // Waits, processing events, for the listing asked for after
    // `listingsBefore` listings had arrived.
    void WaitForListing(int listingsBefore);

    LinkState& link;
    LinkEngine& engine;
    PhoneTransfers& transfers;
    ComputerPane& pcPane;
    PhonePane& moPane;
    PhoneFolderModel& model;
    const CommandBusy& busy;
};
