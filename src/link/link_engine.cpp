// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_engine.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "obex/codec/memory_size_reply.h"
#include "obex/codec/obex_requests.h"

namespace {

constexpr int StepIntervalMs = 20;
constexpr int WatchdogFirstMs = 3500;
constexpr int WatchdogLaterMs = 3000;
// The phone takes "+++" as an escape only when the line is quiet after it.
constexpr int EscapeGuardMs = 20;
// The transfer dialog's watchdog after each kind of request.
constexpr int TransferAfterCommandMs = 2500;
constexpr int TransferAfterSetPathMs = 2500;
constexpr int TransferAfterPacketMs = 20000;
constexpr int TransferAfterEchoMs = 1500;

// Enabling a timer that already runs leaves its countdown alone, and so does
// setting the interval it already has: a step that retries every 20 ms must
// not keep postponing its watchdog.
void enable(QTimer& timer) {
    if (!timer.isActive())
        timer.start();
}

void arm(QTimer& timer, int intervalMs) {
    if (timer.interval() != intervalMs)
        timer.setInterval(intervalMs);
    enable(timer);
}

const QString ErrorFromPhone = QStringLiteral("Received Error from phone. Try to restart it");
const QString SizeQueryFailed = QStringLiteral("Chyba při čtení velikosti MMC");

}  // namespace

LinkEngine::LinkEngine(LinkState& state, LinkView& view, QObject* parent)
    : QObject(parent), link(state), view(view) {
    Timer.setTimerType(Qt::PreciseTimer);
    Timer.setInterval(StepIntervalMs);
    Timer9.setTimerType(Qt::PreciseTimer);
    Timer9.setInterval(WatchdogFirstMs);
    connect(&Timer, &QTimer::timeout, this, &LinkEngine::TimerTimer);
    connect(&Timer9, &QTimer::timeout, this, &LinkEngine::Timer9Timer);
    escapeGuard.setSingleShot(true);
    escapeGuard.setTimerType(Qt::PreciseTimer);
    connect(&escapeGuard, &QTimer::timeout, this, &LinkEngine::sendAfterEscape);
    connect(&port, &SerialChannel::OnRxChar, this, &LinkEngine::PortRxChar);
    connect(&port, &SerialChannel::LineLost, this, &LinkEngine::VyvolejVyjimku);
    connect(&port, &SerialChannel::Closed, this, &LinkEngine::stopSteps);
    // Enabled at start like the window's timer; at step 0 it stops itself.
    Timer.start();
}

LinkEngine::~LinkEngine() = default;

SerialChannel& LinkEngine::channelInUse() {
    return link.transferDialog ? link.transferDialog->ComPort1() : port;
}

void LinkEngine::sendCommandLine(SerialChannel& channel, const QByteArray& command) {
    if (TransferDialogHandle* dialog = link.transferDialog) {
        dialog->TimerOK().start(TransferAfterCommandMs);
    } else {
        enable(Timer9);
        if (link.connectDialog)
            ++link.noReplyCount;
    }
    channel.WriteStr(command + '\r');
}

void LinkEngine::sendAfterEscape() {
    SerialChannel& channel = channelInUse();
    // The pause counts from the moment "+++" has left the program.
    if (channel.OutputPending() > 0) {
        escapeSince.restart();
        escapeGuard.start(EscapeGuardMs);
        return;
    }
    if (const qint64 left = EscapeGuardMs - escapeSince.elapsed(); left > 0) {
        escapeGuard.start(int(left));
        return;
    }
    const QByteArray command = commandAfterEscape;
    commandAfterEscape.clear();
    try {
        // Whatever the phone said to the escape (the rest of an OBEX packet,
        // an "OK") is no answer to the command.
        QByteArray said;
        channel.ReadStr(said, channel.InputCount());
        atReader.reset();
        atReader.start(command);
        sendCommandLine(channel, command);
    } catch (const std::exception& failure) {
        VyvolejVyjimku(FailureText(failure) + QStringLiteral(" PosliStr ") + QString::number(link.opStep));
        link.opStep = LinkStep::Idle;
    }
}

void LinkEngine::posliStr(const QByteArray& command) {
    if (!link.linkReady)
        return;
    link.linkReady = false;
    try {
        if (!link.transferDialog && !link.connectDialog && !port.Connected()) {
            VyvolejVyjimku(LanguageText(LangLine::PortNotOpen));
            return;
        }
        SerialChannel& channel = channelInUse();
        awaiting = Awaiting::AtReply;
        if (link.opStep == LinkStep::FirstCommand) {
            // The phone may still be in OBEX mode from the last session. The
            // command follows the pause from the escape guard's timer, so the
            // window is not held meanwhile.
            channel.WriteStr("+++");
            // The dialog's watchdog covers the pause as well; the main
            // watchdog starts with the command, as its 3.5 s are counted
            // from there.
            if (TransferDialogHandle* dialog = link.transferDialog)
                arm(dialog->TimerOK(), TransferAfterCommandMs);
            commandAfterEscape = command;
            escapeSince.start();
            escapeGuard.start(EscapeGuardMs);
        } else {
            atReader.start(command);
            sendCommandLine(channel, command);
        }
        ++link.opStep;
    } catch (const std::exception& failure) {
        VyvolejVyjimku(FailureText(failure) + QStringLiteral(" PosliStr ") + QString::number(link.opStep));
        link.opStep = LinkStep::Idle;
    }
}

bool LinkEngine::Posli(const QByteArray& packet) {
    if (TransferDialogHandle* dialog = link.transferDialog)
        arm(dialog->TimerOK(), TransferAfterPacketMs);
    else
        enable(Timer9);
    if (!link.linkReady)
        return false;
    try {
        link.linkReady = false;
        if (link.noReplyCount == 2) {
            // The phone answered neither AT command of the connecting
            // sequence: it is off or not there.
            link.opStep = LinkStep::Idle;
            Timer9.stop();
            if (link.connectDialog)
                link.connectDialog->close(WindowResult::Cancelled);
            link.noReplyCount = 0;
            return false;
        }
        const bool connectRequest = link.opStep == LinkStep::Connect;
        if (connectRequest)
            view.setPhoneNavigationEnabled(false);  // until the first SETPATH
        // A new request: nothing received before it can be its answer.
        obexReader.reset();
        obexReader.next(connectRequest);
        awaiting = Awaiting::ObexReply;
        channelInUse().Write(packet);
        link.opStep = link.opStep == LinkStep::GetListing ? LinkStep::Idle : link.opStep + 1;
        return true;
    } catch (const std::exception& failure) {
        VyvolejVyjimku(FailureText(failure) + QStringLiteral(" Posli ") + QString::number(link.opStep));
        return false;
    }
}

void LinkEngine::PruchodOBEX(const QString& name) {
    if (name.isEmpty())
        return;
    view.setPhoneNavigationEnabled(true);
    view.setPhoneFavouritesEnabled(true);
    const QByteArray packet = Obex::SetPathRequest(name);
    link.linkReady = false;
    obexReader.reset();
    awaiting = Awaiting::ObexReply;
    if (TransferDialogHandle* dialog = link.transferDialog) {
        arm(dialog->TimerOK(), TransferAfterSetPathMs);
        dialog->ComPort1().Write(packet);
    } else {
        enable(Timer9);
        port.Write(packet);
    }
    ++link.setPathIndex;
}

bool LinkEngine::MOFolderListing() {
    if (!link.linkReady)
        return false;
    const std::uint64_t walk = sessionNumber;
    try {
        if (link.moPath.isEmpty()) {
            if (listingSink)
                listingSink->topLevelReached();
            link.opStep = LinkStep::GetListing;
            return false;
        }
        // An empty component (a path from elsewhere) enters nothing; it is
        // passed over, so the walk cannot stall on it.
        const QString component = link.moPath.value(link.setPathIndex);
        if (component.isEmpty())
            ++link.setPathIndex;
        else
            PruchodOBEX(component);
        // The walk ends at the last component.
        if (link.setPathIndex >= link.moPath.size()) {
            link.setPathIndex = 0;
            if (link.transferDialog) {
                // The dialog chooses its next step.
                Timer.stop();
                return true;
            } else {
                if (link.moPath.size() == 1 && Obex::MemoryRootOf(link.moPath.components())) {
                    if (listingSink)
                        listingSink->memoryRootEntered(link.moPath.root());
                    // The queries wait in a nested event loop; a session
                    // started meanwhile (another folder, another tab, the
                    // error path) owns the step now.
                    if (sessionNumber != walk)
                        return true;
                }
                link.opStep = LinkStep::GetListing;
                advanceSoon();
                return true;
            }
        }
    } catch (const std::exception& failure) {
        VyvolejVyjimku(FailureText(failure) + QStringLiteral(" MOFolderListing ") + QString::number(link.opStep));
    }
    return false;
}

void LinkEngine::requestFolderListing() {
    if (Posli(Obex::GetFolderListingRequest()))
        awaiting = Awaiting::Listing;
}

void LinkEngine::requestMemorySize(const QByteArray& packet) {
    obexReader.reset();
    awaiting = Awaiting::MemorySize;
    channelInUse().Write(packet);
}

void LinkEngine::advanceSoon() {
    // The next step goes out as soon as the event loop is free, not on the
    // next 20 ms tick.
    if (stepQueued || !Timer.isActive())
        return;
    stepQueued = true;
    QTimer::singleShot(0, this, [this] {
        stepQueued = false;
        if (Timer.isActive())
            TimerTimer();
    });
}

void LinkEngine::replyDone() {
    awaiting = Awaiting::Nothing;
    if (!link.transferDialog) {
        link.linkReady = true;
        advanceSoon();
    }
    Q_EMIT linkChanged();
}

void LinkEngine::TimerTimer() {
    // A step that opens a modal dialog runs the event loop; ticks meanwhile
    // wait for it to return.
    if (inTick)
        return;
    inTick = true;
    switch (link.opStep) {
    case LinkStep::Idle: Timer.stop(); break;
    case LinkStep::FirstCommand: posliStr("AT^SQWE=0"); break;
    case LinkStep::SecondCommand: posliStr("AT^SQWE=3"); break;
    case LinkStep::Connect: Posli(Obex::ConnectRequest()); break;
    case LinkStep::FolderWalk: MOFolderListing(); break;
    case LinkStep::GetListing: requestFolderListing(); break;
    default: break;
    }
    inTick = false;
}

void LinkEngine::Timer9Timer() {
    // Stopped before the dispatcher runs, so that a re-arm for an echo that
    // is still waiting for its answer stands.
    Timer9.stop();
    Timer9.setInterval(WatchdogLaterMs);
    PortRxChar(port.InputCount());
}

void LinkEngine::PortRxChar(int count) {
    if (inDispatch) {
        // Called again from a nested event loop (the message box of the
        // error path): the bytes wait until the running call has returned.
        dispatchDeferred = true;
        return;
    }
    inDispatch = true;
    try {
        dispatch(count);
    } catch (const std::exception& failure) {
        VyvolejVyjimku(FailureText(failure) + QStringLiteral(" PortRxChar ") + QString::number(link.opStep));
    }
    inDispatch = false;
    if (dispatchDeferred) {
        dispatchDeferred = false;
        QTimer::singleShot(0, this, [this] {
            if (const int waiting = channelInUse().InputCount(); waiting > 0)
                PortRxChar(waiting);
        });
    }
}

void LinkEngine::dispatch(int count) {
    if (count > 0)
        link.noReplyCount = 0;
    switch (view.visibleTab()) {
    case LinkTab::Explorer: dispatchExplorer(count); break;
    case LinkTab::Sms: dispatchSms(count); break;
    case LinkTab::Other: break;
    }
}

void LinkEngine::dispatchExplorer(int count) {
    QByteArray s;
    channelInUse().ReadStr(s, count);
    Timer9.stop();
    if (s.isEmpty()) {
        // The watchdog's run with nothing received: the phone stays silent.
        giveUpOnReply();
        return;
    }
    // During the pause after "+++" anything the phone says belongs to the
    // session being left or answers the escape; the command is still to go.
    if (escapeGuard.isActive())
        return;
    switch (awaiting) {
    case Awaiting::Listing: receiveListing(s); return;
    case Awaiting::MemorySize: receiveMemorySize(s); return;
    case Awaiting::AtReply: receiveAtReply(s); return;
    case Awaiting::ObexReply: receiveObexReply(s); return;
    case Awaiting::Nothing:
        // Nothing was asked: a late answer to a request given up on, or the
        // rest of a session that has been left. It is no answer to anything.
        return;
    }
}

void LinkEngine::giveUpOnReply() {
    switch (awaiting) {
    case Awaiting::Listing:
        // A listing that never completes leaves the list empty; its next
        // packet is still taken if it comes.
        return;
    case Awaiting::MemorySize:
        // The query has its own bound.
        return;
    case Awaiting::AtReply:
    case Awaiting::ObexReply:
        // The step goes on; what arrived of this reply is no start of the
        // next one.
        atReader.reset();
        obexReader.reset();
        break;
    case Awaiting::Nothing: break;
    }
    replyDone();
}

void LinkEngine::receiveAtReply(const QByteArray& s) {
    if (!atReader.feed(s)) {
        // The echo or a part of the answer: the rest is still to come.
        if (TransferDialogHandle* dialog = link.transferDialog) {
            if (atReader.echoSeen())
                arm(dialog->TimerOK(), TransferAfterEchoMs);
        } else {
            enable(Timer9);
        }
        return;
    }
    if (atReader.failed()) {
        awaiting = Awaiting::Nothing;
        VyvolejVyjimku(ErrorFromPhone);
        return;
    }
    replyDone();
}

void LinkEngine::receiveObexReply(const QByteArray& s) {
    switch (obexReader.feed(s)) {
    case ObexResponseReader::Status::NeedMore:
        if (!link.transferDialog)
            enable(Timer9);
        return;
    case ObexResponseReader::Status::Failed:
        // A refusal (a SETPATH into a folder that is not there) lets the
        // step go on like any answer; bytes that cannot be framed cannot.
        if (!obexReader.refused()) {
            awaiting = Awaiting::Nothing;
            VyvolejVyjimku(QStringLiteral("The phone sent a reply that cannot be read (%1)")
                               .arg(QString::fromLatin1(obexReader.failure())));
            return;
        }
        break;
    case ObexResponseReader::Status::Continue:
    case ObexResponseReader::Status::Success: break;
    }
    replyDone();
}

void LinkEngine::receiveMemorySize(const QByteArray& s) {
    const ObexResponseReader::Status status = obexReader.feed(s);
    if (status == ObexResponseReader::Status::NeedMore)
        return;
    awaiting = Awaiting::Nothing;
    // The figure is the last four bytes of a successful answer.
    const QByteArray& reply = obexReader.packet();
    if (status != ObexResponseReader::Status::Success || reply.size() < 7) {
        VyvolejVyjimku(SizeQueryFailed);
        return;
    }
    const std::uint32_t value = MemorySizeValue(reply);
    // Free bytes are asked first; the second figure completes the memory's
    // pair for the label.
    if (link.opStep == LinkStep::MmcFreeBytes || link.opStep == LinkStep::UserFreeBytes)
        link.memoryFreeBytes = value;
    else if (listingSink)
        listingSink->memoryFiguresKnown(link.opStep == LinkStep::MmcSecondFigure ? Obex::MemoryRoot::Mmc
                                                                                 : Obex::MemoryRoot::User,
                                        std::uint32_t(link.memoryFreeBytes), value);
    link.replyPending = false;
    link.linkReady = true;
    Q_EMIT linkChanged();
}

void LinkEngine::receiveListing(const QByteArray& s) {
    switch (obexReader.feed(s)) {
    case ObexResponseReader::Status::NeedMore:
        // The step timer waits while the parts come in.
        Timer.stop();
        return;
    case ObexResponseReader::Status::Continue:
        // One GET continue per response packet, on the channel it came from.
        Timer.stop();
        channelInUse().Write(Obex::GetContinueRequest());
        link.linkReady = false;
        return;
    case ObexResponseReader::Status::Success:
        completeListing();
        return;
    case ObexResponseReader::Status::Failed:
        awaiting = Awaiting::Nothing;
        VyvolejVyjimku(QStringLiteral("The phone did not send the folder listing (%1)")
                           .arg(QString::fromLatin1(obexReader.failure())));
        return;
    }
}

void LinkEngine::completeListing() {
    awaiting = Awaiting::Nothing;
    if (link.connectDialog)
        link.connectDialog->close(WindowResult::Done);
    link.linkReady = true;
    link.opStep = LinkStep::Idle;
    const QByteArray document = obexReader.body();
    obexReader.reset();
    view.clearPhoneList();
    enable(Timer);
    if (listingSink)
        listingSink->listingComplete(document);
    Q_EMIT linkChanged();
}

void LinkEngine::dispatchSms(int count) {
    QByteArray s;
    channelInUse().ReadStr(s, count);
    if (smsSink && !s.isEmpty())
        smsSink->smsBytesReceived(s);
}

void LinkEngine::resetSession() {
    ++sessionNumber;
    escapeGuard.stop();
    commandAfterEscape.clear();
    atReader.reset();
    obexReader.reset();
    awaiting = Awaiting::Nothing;
    link.replyPending = false;
    link.setPathIndex = 0;
    Q_EMIT linkChanged();
}

void LinkEngine::stopSteps() {
    resetSession();
    link.opStep = LinkStep::Idle;
    Timer.stop();
    Timer9.stop();
}

void LinkEngine::startPhoneListing() {
    resetSession();
    link.opStep = LinkStep::FirstCommand;
    link.linkReady = true;
    enable(Timer);
    advanceSoon();
}

void LinkEngine::VyvolejVyjimku(const QString& message) {
    // One failure, one report: a second failure raised while the first is
    // being shown is part of the same breakdown.
    if (inErrorPath)
        return;
    inErrorPath = true;

    view.setStatusPanel(0, LanguageText(LangLine::NotConnected));
    view.setStatusPanel(1, LanguageText(LangLine::Offline));
    view.setConnectCaption(LanguageText(LangLine::Connect));
    view.clearPhoneList();
    link.opStep = LinkStep::Idle;

    if (TransferDialogHandle* dialog = link.transferDialog) {
        dialog->Timer1().stop();
        dialog->TimerOK().stop();
        dialog->close(WindowResult::Cancelled);
    }

    // Nothing that was collected or awaited survives the failure: a
    // memory-size query waiting for its answer stops waiting, and the next
    // listing starts from nothing.
    resetSession();

    Timer.stop();
    Timer9.stop();

    Prompt::current().showError(LanguageText(LangLine::ErrorPrefix) + message);

    port.Close();
    view.focusComputerPane();
    inErrorPath = false;
}

void LinkEngine::tabShown(LinkTab tab) {
    if (!port.Connected())
        return;
    if (tab == LinkTab::Sms) {
        // Leaves OBEX mode: the SMS tab talks AT commands.
        try {
            // A listing still on its way is left; its steps must not go on
            // on this tab.
            resetSession();
            link.opStep = LinkStep::Idle;
            Timer.stop();
            Timer9.stop();
            port.WriteStr("+++");
        } catch (const std::exception& failure) {
            VyvolejVyjimku(FailureText(failure) + QStringLiteral(" PageChange"));
        }
    } else if (tab == LinkTab::Explorer) {
        // A whole new session and a fresh listing of the phone folder.
        view.clearPhoneList();
        startPhoneListing();
    }
}
