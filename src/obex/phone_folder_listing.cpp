// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/phone_folder_listing.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/nested_wait.h"
#include "common/prompt.h"
#include "common/size_number.h"
#include "link/link_engine.h"
#include "link/link_state.h"
#include "obex/codec/obex_requests.h"

namespace {

// A size query has its answer within a second on a live line; a phone that
// has not answered within this bound will not, and the watchdog's quiet
// "go on" would leave the query waiting for ever.
constexpr int SizeAnswerBoundMs = 8000;

const QString SizeQueryFailed = QStringLiteral("Chyba při čtení velikosti MMC");

}  // namespace

QString MemoryKibText(std::uint32_t bytes) { return FormatSizeNumber(bytes / 1024); }

PhoneFolderListing::PhoneFolderListing(LinkState& state, LinkEngine& engine, PhoneListingView& view)
    : link(state), engine(engine), view(view) {}

void PhoneFolderListing::listingComplete(const QByteArray& document) {
    const QList<ListingRow> rows = ParseFolderListing(document);
    const bool withParent = link.moPath.depth() > 1;
    view.showPhoneRows(rows, withParent);
    link.linkReady = true;
    // An empty top level has no row to select; the cursor still returns to
    // normal, so the pane does not look busy for ever.
    view.restoreListCursor();
    if (rows.isEmpty() && !withParent)
        return;
    if (TransferDialogHandle* dialog = link.transferDialog) {
        link.opStep = LinkStep::Idle;
        dialog->close(WindowResult::Done);
    }
    link.replyPending = false;
    if (link.opStep == LinkStep::Idle)
        view.focusFirstPhoneRow();
    link.setPathIndex = 0;
}

void PhoneFolderListing::memoryFiguresKnown(Obex::MemoryRoot, std::uint32_t freeBytes, std::uint32_t total) {
    view.setMemoryLabel(LanguageText(LangLine::FreeSpace) + MemoryKibText(freeBytes) + QStringLiteral(" k ") +
                        LanguageText(LangLine::MemoryOf) + MemoryKibText(total) + QStringLiteral(" k "));
}

void PhoneFolderListing::topLevelReached() { view.setMemoryLabel(QString()); }

void PhoneFolderListing::memoryRootEntered(const QString& root) {
    const std::optional<Obex::MemoryRoot> memory = Obex::MemoryRootOf({root});
    if (memory == Obex::MemoryRoot::Mmc)
        ZjistiMMCVelikost();
    else if (memory == Obex::MemoryRoot::User)
        ZjistiUSERVelikost();
}

void PhoneFolderListing::ZjistiMMCVelikost() { queryMemorySizes(Root::Mmc); }

void PhoneFolderListing::ZjistiUSERVelikost() { queryMemorySizes(Root::User); }

template <typename Done>
PhoneFolderListing::Wait PhoneFolderListing::waitFor(Done done, std::uint64_t session) {
    // The bound counts from the start of the wait, news or not.
    WaitForNews([&] { return done() || engine.session() != session || !engine.channelInUse().Connected(); },
                SizeAnswerBoundMs, WaitLimit::FromStart, std::pair{&engine, &LinkEngine::linkChanged});
    if (engine.session() != session)
        return Wait::Superseded;
    return done() ? Wait::Done : Wait::Failed;
}

void PhoneFolderListing::queryMemorySizes(Root root) {
    // The nested waits below run timers and receive events; a second query
    // started from inside them would interleave its answers with this one's.
    if (querying)
        return;
    querying = true;
    const bool mmc = root == Root::Mmc;
    const Obex::MemoryRoot memory = mmc ? Obex::MemoryRoot::Mmc : Obex::MemoryRoot::User;
    const auto transfer = [this] { return link.transferDialog != nullptr; };
    const std::uint64_t session = engine.session();

    engine.pauseSteps();
    if (!transfer())
        engine.restartWatchdog();
    // The answer to the SETPATH just sent.
    Wait wait = waitFor([this] { return link.linkReady; }, session);
    const std::uint8_t step = link.opStep;
    const struct {
        std::uint8_t step;
        Obex::MemoryFigure figure;
    } queries[] = {{std::uint8_t(mmc ? LinkStep::MmcFreeBytes : LinkStep::UserFreeBytes), Obex::MemoryFigure::FreeBytes},
                   {std::uint8_t(mmc ? LinkStep::MmcSecondFigure : LinkStep::UserSecondFigure), Obex::MemoryFigure::Second}};
    for (const auto& query : queries) {
        if (wait != Wait::Done)
            break;
        link.replyPending = true;
        link.opStep = query.step;
        try {
            engine.requestMemorySize(Obex::GetMemorySizeRequest(memory, query.figure));
        } catch (const Chyba&) {
            wait = Wait::Failed;
            break;
        }
        wait = waitFor([this] { return !link.replyPending; }, session);
    }
    querying = false;
    switch (wait) {
    case Wait::Done:
        link.replyPending = true;
        link.opStep = step;
        if (!transfer()) {
            engine.resumeSteps();
            engine.restartWatchdog();
        }
        return;
    case Wait::Superseded:
        // Another session (another folder, another tab, a disconnect or the
        // error path) owns the link now; nothing of this walk is restored.
        return;
    case Wait::Failed:
        // Already offline (the error path ran inside the wait): nothing more
        // to report.
        if (engine.channelInUse().Connected())
            engine.VyvolejVyjimku(SizeQueryFailed);
        return;
    }
}
