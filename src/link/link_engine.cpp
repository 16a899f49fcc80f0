#include "link/link_engine.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "obex/codec/explorer_reply.h"
#include "obex/codec/memory_size_reply.h"
#include "obex/codec/obex_requests.h"

#include <QThread>

namespace {

constexpr int StepIntervalMs = 20;
constexpr int WatchdogFirstMs = 3500;
constexpr int WatchdogLaterMs = 3000;
// The phone takes "+++" as an escape only when the line is quiet after it.
constexpr unsigned long EscapeGuardMs = 20;
// The transfer dialog's watchdog after each kind of request.
constexpr int TransferAfterCommandMs = 2500;
constexpr int TransferAfterSetPathMs = 2500;
constexpr int TransferAfterPacketMs = 20000;
constexpr int TransferAfterEchoMs = 1500;

constexpr int LineErrorPrefix = 47;
constexpr int LinePortNotOpen = 58;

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

QString failureText(const std::exception& failure) {
    if (const auto* chyba = dynamic_cast<const Chyba*>(&failure))
        return chyba->message();
    return QString::fromLocal8Bit(failure.what());
}

}  // namespace

LinkEngine::LinkEngine(LinkState& state, LinkView& view, QObject* parent)
    : QObject(parent), link(state), view(view) {
    Timer.setTimerType(Qt::PreciseTimer);
    Timer.setInterval(StepIntervalMs);
    Timer9.setTimerType(Qt::PreciseTimer);
    Timer9.setInterval(WatchdogFirstMs);
    connect(&Timer, &QTimer::timeout, this, &LinkEngine::TimerTimer);
    connect(&Timer9, &QTimer::timeout, this, &LinkEngine::Timer9Timer);
    connect(&port, &SerialChannel::OnRxChar, this, &LinkEngine::PortRxChar);
    connect(&port, &SerialChannel::LineLost, this, &LinkEngine::VyvolejVyjimku);
    // Enabled at start like the window's timer; at step 0 it stops itself.
    Timer.start();
}

LinkEngine::~LinkEngine() = default;

SerialChannel& LinkEngine::channelInUse() {
    return link.transferDialog ? link.transferDialog->ComPort1() : port;
}

void LinkEngine::sendCommandLine(SerialChannel& channel, const QByteArray& command, QTimer* watchdogBeforeCommand) {
    link.lineInObexMode = false;
    if (link.opStep == LinkStep::FirstCommand) {
        // The phone may still be in OBEX mode from the last session.
        channel.WriteStr("+++");
        QThread::msleep(EscapeGuardMs);
    }
    if (watchdogBeforeCommand)
        enable(*watchdogBeforeCommand);
    channel.WriteStr(command + '\r');
}

void LinkEngine::writeObex(SerialChannel& channel, const QByteArray& packet) {
    link.lineInObexMode = true;
    channel.Write(packet);
}

void LinkEngine::posliStr(const QByteArray& command) {
    if (!link.linkReady)
        return;
    link.linkReady = false;
    try {
        if (TransferDialogHandle* dialog = link.transferDialog) {
            sendCommandLine(dialog->ComPort1(), command, nullptr);
            arm(dialog->TimerOK(), TransferAfterCommandMs);
        } else {
            if (!link.connectDialog && !port.Connected()) {
                VyvolejVyjimku(LanguageText(LinePortNotOpen));
                return;
            }
            sendCommandLine(port, command, &Timer9);
            if (link.connectDialog)
                ++link.noReplyCount;
        }
        ++link.opStep;
    } catch (const std::exception& failure) {
        VyvolejVyjimku(failureText(failure) + QStringLiteral(" PosliStr ") + QString::number(link.opStep));
        link.opStep = 0;
    }
}

void LinkEngine::Posli(const QByteArray& packet) {
    if (TransferDialogHandle* dialog = link.transferDialog)
        arm(dialog->TimerOK(), TransferAfterPacketMs);
    else
        enable(Timer9);
    if (!link.linkReady)
        return;
    try {
        link.linkReady = false;
        if (link.noReplyCount == 2) {
            // The phone answered neither AT command of the connecting
            // sequence: it is off or not there.
            link.opStep = 0;
            Timer9.stop();
            if (link.connectDialog)
                link.connectDialog->close(WindowResult::Cancelled);
            link.noReplyCount = 0;
            return;
        }
        if (link.opStep == LinkStep::Connect)
            view.setPhoneNavigationEnabled(false);  // until the first SETPATH
        writeObex(channelInUse(), packet);
        link.opStep = link.opStep == LinkStep::GetListing ? 0 : link.opStep + 1;
    } catch (const std::exception& failure) {
        VyvolejVyjimku(failureText(failure) + QStringLiteral(" Posli ") + QString::number(link.opStep));
    }
}

void LinkEngine::PruchodOBEX(const QString& name) {
    if (name.isEmpty())
        return;
    view.setPhoneNavigationEnabled(true);
    view.setPhoneFavouritesEnabled(true);
    const QByteArray packet = Obex::SetPathRequest(name);
    link.linkReady = false;
    if (TransferDialogHandle* dialog = link.transferDialog) {
        arm(dialog->TimerOK(), TransferAfterSetPathMs);
        writeObex(dialog->ComPort1(), packet);
    } else {
        enable(Timer9);
        writeObex(port, packet);
    }
    ++link.setPathIndex;
}

void LinkEngine::MOFolderListing() {
    if (!link.linkReady)
        return;
    try {
        if (link.moPath.isEmpty()) {
            if (listingSink)
                listingSink->topLevelReached();
            link.opStep = LinkStep::GetListing;
            return;
        }
        PruchodOBEX(link.moPath.value(link.setPathIndex));
        // The walk ends at the last component; a depth that claims more
        // components than the path has must not hold it forever.
        const qsizetype components = std::min<qsizetype>(link.moDepth - 1, link.moPath.size());
        if (link.setPathIndex >= components) {
            link.setPathIndex = 0;
            if (TransferDialogHandle* dialog = link.transferDialog) {
                Timer.stop();
                link.opStep = dialog->stepAfterFolderWalk();
            } else {
                if (link.moPath.size() == 1 && (link.moPath[0] == QLatin1String("mmc") ||
                                                link.moPath[0] == QLatin1String("user"))) {
                    if (listingSink)
                        listingSink->memoryRootEntered(link.moPath[0]);
                }
                link.opStep = LinkStep::GetListing;
            }
        }
    } catch (const std::exception& failure) {
        VyvolejVyjimku(failureText(failure) + QStringLiteral(" MOFolderListing ") + QString::number(link.opStep));
    }
}

void LinkEngine::requestFolderListing() {
    if (link.linkReady) {
        // Whatever a broken-off listing left behind must not become the
        // start of this one.
        link.listingBuffer.clear();
        listingReader.reset();
        listingActive = true;
    }
    Posli(Obex::GetFolderListingRequest());
}

void LinkEngine::writeObexPacket(const QByteArray& packet) { writeObex(channelInUse(), packet); }

void LinkEngine::TimerTimer() {
    // A step that opens a modal dialog runs the event loop; ticks meanwhile
    // wait for it to return.
    if (inTick)
        return;
    inTick = true;
    switch (link.opStep) {
    case 0: Timer.stop(); break;
    case 1: posliStr("AT^SQWE=0"); break;
    case 2: posliStr("AT^SQWE=3"); break;
    case 3: Posli(Obex::ConnectRequest()); break;
    case 4: MOFolderListing(); break;
    case 5: requestFolderListing(); break;
    case 6:
    case 7:
    case 8:
    case 9: runOperationStep(); break;
    default: break;
    }
    inTick = false;
}

void LinkEngine::runOperationStep() {
    if (!operationSteps) {
        link.opStep = 0;  // nothing here runs operations
        return;
    }
    try {
        switch (link.opStep) {
        case 6: operationSteps->deleteSelectedPhoneEntry(); break;
        case 7: operationSteps->NahratSoubor(); break;
        case 8: operationSteps->DownloadToPC(); break;
        default: operationSteps->sbPrejmenovatClick(); break;
        }
    } catch (const std::exception& failure) {
        // An operation that fails reports it to the user and ends; the link
        // itself is still up.
        link.opStep = 0;
        Prompt::current().showError(failureText(failure));
    }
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
        VyvolejVyjimku(failureText(failure) + QStringLiteral(" PortRxChar ") + QString::number(link.opStep));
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
    TransferDialogHandle* dialog = link.transferDialog;
    const ExplorerReply kind = ClassifyExplorerReply(s, link.lineInObexMode);

    if (listingActive && link.lineInObexMode) {
        receiveListing(s);
        return;
    }

    if (kind == ExplorerReply::MemorySize) {
        const std::uint32_t value = MemorySizeValue(s);
        if (link.opStep == LinkStep::MmcFreeBytes || link.opStep == LinkStep::UserFreeBytes)
            link.memoryFreeBytes = value;
        if (listingSink)
            listingSink->memorySizeReply(link.opStep, value);
        link.replyPending = false;
        link.linkReady = true;
        return;
    }

    if (s.size() == CommandEchoLength) {
        // The echo alone: the answer is still to come.
        if (dialog)
            arm(dialog->TimerOK(), TransferAfterEchoMs);
        else
            enable(Timer9);
    } else if (!dialog) {
        link.linkReady = true;
    }

    if (kind == ExplorerReply::PhoneError)
        VyvolejVyjimku(QStringLiteral("Received Error from phone. Try to restart it"));
    // Anything else answers an AT command, CONNECT or SETPATH: its arrival
    // is all that counts.
}

void LinkEngine::receiveListing(const QByteArray& s) {
    if (s.isEmpty())
        return;  // a watchdog run: the rest of the packet is still to come
    link.listingBuffer += s;
    switch (listingReader.feed(s)) {
    case ObexResponseReader::Status::NeedMore:
        // The step timer waits while the parts come in.
        Timer.stop();
        return;
    case ObexResponseReader::Status::Continue:
        // One GET continue per response packet, on the channel it came from.
        Timer.stop();
        writeObex(channelInUse(), Obex::GetContinueRequest());
        link.linkReady = false;
        return;
    case ObexResponseReader::Status::Success:
        completeListing();
        return;
    case ObexResponseReader::Status::Failed:
        listingActive = false;
        VyvolejVyjimku(QStringLiteral("The phone did not send the folder listing (%1)")
                           .arg(QString::fromLatin1(listingReader.failure())));
        return;
    }
}

void LinkEngine::completeListing() {
    listingActive = false;
    if (link.connectDialog)
        link.connectDialog->close(WindowResult::Done);
    link.linkReady = true;
    link.opStep = 0;
    const QByteArray document = listingReader.body();
    link.listingBuffer.clear();
    listingReader.reset();
    view.clearPhoneList();
    enable(Timer);
    if (listingSink)
        listingSink->listingComplete(document);
}

void LinkEngine::dispatchSms(int count) {
    QByteArray s;
    channelInUse().ReadStr(s, count);
    if (smsSink && !s.isEmpty())
        smsSink->smsBytesReceived(s);
}

void LinkEngine::VyvolejVyjimku(const QString& message) {
    // One failure, one report: a second failure raised while the first is
    // being shown is part of the same breakdown.
    if (inErrorPath)
        return;
    inErrorPath = true;

    view.setStatusPanel(0, QStringLiteral("Nepřipojeno"));
    view.setStatusPanel(1, QStringLiteral("Offline"));
    view.setConnectCaption(QStringLiteral("Připojit"));
    view.clearPhoneList();
    link.opStep = 0;

    if (TransferDialogHandle* dialog = link.transferDialog) {
        dialog->Timer1().stop();
        dialog->TimerOK().stop();
        dialog->close(WindowResult::Cancelled);
    }

    link.downloadRequest = false;
    link.deleteRequest = false;
    link.uploadRequest = false;
    link.deleteName.clear();
    link.downloadFileName.clear();
    link.uploadFileName.clear();
    view.resetPhoneKeyFlags();
    // Nothing that was collected or awaited survives the failure: a
    // memory-size query waiting for its answer stops waiting, and the next
    // listing or message list starts from nothing.
    link.replyPending = false;
    link.listingBuffer.clear();
    listingReader.reset();
    listingActive = false;
    link.smsBuffer.clear();
    link.lineInObexMode = false;

    Timer.stop();
    Timer9.stop();

    Prompt::current().showError(LanguageText(LineErrorPrefix) + message);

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
            link.lineInObexMode = false;
            port.WriteStr("+++");
        } catch (const std::exception& failure) {
            VyvolejVyjimku(failureText(failure) + QStringLiteral(" PageChange"));
        }
    } else if (tab == LinkTab::Explorer) {
        // A whole new session and a fresh listing of the phone folder.
        view.clearPhoneList();
        link.opStep = LinkStep::FirstCommand;
        link.linkReady = true;
        enable(Timer);
    }
}
