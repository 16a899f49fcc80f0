#include "obex/phone_folder_listing.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "common/size_number.h"
#include "link/link_engine.h"
#include "link/link_state.h"
#include "obex/codec/obex_requests.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int LineFreeSpace = 33;
constexpr int LineMemorySize = 34;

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
    const bool withParent = link.moDepth > 1;
    view.showPhoneRows(rows, withParent);
    link.linkReady = true;
    // An empty top level has no row to select; the cursor still returns to
    // normal, so the pane does not look busy for ever.
    view.restoreListCursor();
    if (rows.isEmpty() && !withParent)
        return;
    if (TransferDialogHandle* dialog = link.transferDialog) {
        link.opStep = 0;
        dialog->close(WindowResult::Done);
    }
    link.replyPending = false;
    if (link.opStep == 0)
        view.focusFirstPhoneRow();
    link.setPathIndex = 0;
}

void PhoneFolderListing::memorySizeReply(int opStep, std::uint32_t value) {
    if (opStep == LinkStep::MmcFreeBytes || opStep == LinkStep::UserFreeBytes)
        view.setMemoryLabel(LanguageText(LineFreeSpace) + MemoryKibText(value) + QStringLiteral(" k "));
    else if (opStep == LinkStep::MmcSecondFigure || opStep == LinkStep::UserSecondFigure)
        view.setMemoryLabel(view.memoryLabel() + LanguageText(LineMemorySize) + MemoryKibText(value) +
                            QStringLiteral(" k "));
}

void PhoneFolderListing::topLevelReached() { view.setMemoryLabel(QString()); }

void PhoneFolderListing::memoryRootEntered(const QString& root) {
    if (root == QLatin1String("mmc"))
        ZjistiMMCVelikost();
    else if (root == QLatin1String("user"))
        ZjistiUSERVelikost();
}

void PhoneFolderListing::ZjistiMMCVelikost() { queryMemorySizes(Root::Mmc); }

void PhoneFolderListing::ZjistiUSERVelikost() { queryMemorySizes(Root::User); }

template <typename Done>
bool PhoneFolderListing::waitFor(Done done) {
    QDeadlineTimer bound(SizeAnswerBoundMs);
    while (!done()) {
        if (bound.hasExpired() || !engine.channelInUse().Connected())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Bytes the receive notification has not delivered yet.
        if (const int waiting = engine.channelInUse().InputCount(); waiting > 0 && !done())
            engine.PortRxChar(waiting);
        QThread::msleep(1);
    }
    return true;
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

    engine.Timer.stop();
    if (!transfer())
        engine.Timer9.start();
    try {
        // The answer to the SETPATH just sent.
        if (!waitFor([this] { return link.linkReady; }))
            throw Chyba(SizeQueryFailed);
        const std::uint8_t step = link.opStep;
        const struct {
            std::uint8_t step;
            Obex::MemoryFigure figure;
        } queries[] = {{std::uint8_t(mmc ? LinkStep::MmcFreeBytes : LinkStep::UserFreeBytes), Obex::MemoryFigure::FreeBytes},
                       {std::uint8_t(mmc ? LinkStep::MmcSecondFigure : LinkStep::UserSecondFigure), Obex::MemoryFigure::Second}};
        for (const auto& query : queries) {
            link.replyPending = true;
            link.opStep = query.step;
            engine.writeObexPacket(Obex::GetMemorySizeRequest(memory, query.figure));
            if (!waitFor([this] { return !link.replyPending; }))
                throw Chyba(SizeQueryFailed);
        }
        link.replyPending = true;
        link.opStep = step;
        if (!transfer()) {
            engine.Timer.start();
            engine.Timer9.start();
        }
    } catch (const Chyba& failure) {
        querying = false;
        // Already offline (the error path ran inside the wait): nothing more
        // to report.
        if (engine.channelInUse().Connected())
            engine.VyvolejVyjimku(failure.message());
        return;
    }
    querying = false;
}
