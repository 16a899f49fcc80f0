// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/link_interfaces.h"
#include "obex/codec/folder_listing.h"

#include <QList>
#include <QString>
#include <cstdint>

class LinkEngine;
struct LinkState;

// The phone pane as the folder listing sees it.
class PhoneListingView {
public:
    virtual ~PhoneListingView() = default;
    // Fills the phone list with `rows` behind a first "[..]" row when
    // `withParent`, in the panes' sort order.
    virtual void showPhoneRows(const QList<ListingRow>& rows, bool withParent) = 0;
    // The memory label above the phone pane.
    virtual void setMemoryLabel(const QString& text) = 0;
    // The normal cursor over the phone list again (busy while a listing runs).
    virtual void restoreListCursor() = 0;
    // Gives the phone list the focus and selects its first row.
    virtual void focusFirstPhoneRow() = 0;
};

// Turns the phone's folder listings into the phone pane's rows and, when the
// walk has entered a memory root, reads that memory's two size figures into
// the memory label.
class PhoneFolderListing : public ListingSink {
public:
    PhoneFolderListing(LinkState& state, LinkEngine& engine, PhoneListingView& view);

    // ListingSink.
    void listingComplete(const QByteArray& document) override;
    void memoryFiguresKnown(Obex::MemoryRoot root, std::uint32_t freeBytes, std::uint32_t total) override;
    void topLevelReached() override;
    void memoryRootEntered(const QString& root) override;

    // The two size figures of the memory card and of the phone memory: free
    // bytes (query code 02), then the second figure (code 01). Each waits for
    // its answer in a nested event loop.
    void ZjistiMMCVelikost();
    void ZjistiUSERVelikost();

private:
    enum class Root { Mmc, User };
    void queryMemorySizes(Root root);
    enum class Wait { Done, Failed, Superseded };
    // Waits, processing events, until `done` holds; Failed when the phone
    // stayed silent for the whole bound or the link went offline, Superseded
    // when a new session began meanwhile.
    template <typename Done>
    Wait waitFor(Done done, std::uint64_t session);

    LinkState& link;
    LinkEngine& engine;
    PhoneListingView& view;
    bool querying = false;
};

// The text of a memory figure in the label: whole KiB (rounded toward zero)
// with the size-number spacing.
QString MemoryKibText(std::uint32_t bytes);
