// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/transfer_engine.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "common/whole_file_write.h"
#include "link/link_engine.h"
#include "obex/codec/local_file_name.h"
#include "obex/codec/memory_size_reply.h"
#include "obex/codec/obex_requests.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// The fall-back tick of stepTimer; scheduleStep normally runs the next step sooner.
constexpr int StepIntervalMs = 30;
// The pause the phone is given after an upload's last block, before the
// attributes request.
constexpr int PauseBeforeAttributesMs = 3500;
// A silent answer to an AT command lets the step go on after this long.
constexpr int WatchdogLaterMs = 700;
// The longest path the phone takes for an upload or a rename.
constexpr qsizetype MaxTargetPath = 71;
// The upload is refused in NahratObsah above this size; 0xFFFFFFFF is 4294967295 bytes.
constexpr std::int64_t LargestFile = 0xFFFFFFFFll;  // the Length header is 32-bit

// Answered to the delete of the old file before an upload's rename, this code counts like success:
// there was no file to replace.
constexpr std::uint8_t CodeNotFound = 0xC4;
// A PUT answered with this code ends with NoSpace instead of a plain refusal.
constexpr std::uint8_t CodeNoRoom = 0xCD;  // "request entity too large"

// The padding between a label and its path in the dialog texts.
const QString SixBlanks = QStringLiteral("      ");

// Example: code 0xC4 gives "0xC4", code 5 gives "0x05" through the two-digit padding.
QString codeText(std::uint8_t code) {
    return QStringLiteral("0x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

}  // namespace

TransferEngine::TransferEngine(LinkState& state, LinkEngine& engine, TransferJob job, QObject* parent)
    : QObject(parent), link(state), linkEngine(engine), job(std::move(job)) {
    stepTimer.setInterval(StepIntervalMs);
    // Repeating: it is stopped explicitly by every step and handler, and started with the pause
    // before an upload's attributes request.
    watchdog.setSingleShot(false);
    // A coarse timer may fire up to 5% early, which would cut the pause the
    // phone is given before an upload's attributes request.
    watchdog.setTimerType(Qt::PreciseTimer);
    // Single-shot, and restarted by each request and each received chunk, so it measures the
    // silence since the phone last sent anything.
    silence.setSingleShot(true);
    silence.setInterval(SilenceLimitMs);
    connect(&stepTimer, &QTimer::timeout, this, &TransferEngine::Timer1Timer);
    connect(&watchdog, &QTimer::timeout, this, &TransferEngine::TimerOKTimer);
    connect(&silence, &QTimer::timeout, this, [this] {
        // During a cancelled upload a silent phone ends the dialog as Cancelled without
        // lineFailure, so the dialog is not marked offline.
        if (cancelling) {
            finish(WindowResult::Cancelled);  // nothing more can be cleaned up
            return;
        }
        lineFailure(QStringLiteral("The phone did not answer (%1) for %2 s")
                        .arg(awaitedWhat)
                        .arg(SilenceLimitMs / 1000));
    });
    // Received bytes and a lost line both come from the dialog's own port; a lost line is a line
    // failure.
    connect(&port, &SerialChannel::OnRxChar, this, &TransferEngine::ComPort1RxChar);
    connect(&port, &SerialChannel::LineLost, this, &TransferEngine::lineFailure);
}

TransferEngine::~TransferEngine() = default;

// Empty for every request other than a download or an upload.
QString TransferEngine::fileName() const {
    if (const auto* request = std::get_if<DownloadRequest>(&job.request))
        return request->downloadFileName;
    if (const auto* request = std::get_if<UploadRequest>(&job.request))
        return request->uploadFileName;
    return {};
}

QString TransferEngine::phoneFolderText() const { return link.moPath.text(); }

void TransferEngine::FormCreate() {
    // Reset here so a first data reply and the AT watchdog count start fresh for each job.
    firstReply = true;
    watchdogMisses = 0;
    // For an upload the file name is added below, so the length check covers folder plus name; for
    // a rename only the folder text is measured here.
    targetPathText = phoneFolderText();
    const QString path = targetPathText;
    const QString file = LanguageText(LangLine::FileLabel) + SixBlanks;

    if (std::holds_alternative<ListFolderRequest>(job.request)) {
        transferMode = TransferMode::ListFolder;
    } else if (std::holds_alternative<MemoryFiguresRequest>(job.request)) {
        transferMode = TransferMode::MemoryFigures;
    } else if (const auto* request = std::get_if<DownloadRequest>(&job.request)) {
        transferMode = TransferMode::Download;
        setTexts(LanguageText(LangLine::DownloadingFromPhone), file + path + request->downloadFileName,
                 LanguageText(LangLine::ToFolderLabel) + SixBlanks + request->pcFolder);
    } else if (const auto* request = std::get_if<DeleteRequest>(&job.request)) {
        transferMode = TransferMode::Delete;
        setTexts(LanguageText(LangLine::DeletingInPhone), QString(), file + path + request->deleteName);
    } else if (const auto* request = std::get_if<MoveRequest>(&job.request)) {
        transferMode = TransferMode::Move;
        setTexts(LanguageText(LangLine::RenamingInPhone), file + path + request->moveSourceName,
                 LanguageText(LangLine::NewNameLabel) + SixBlanks + path + request->moveTargetName);
        // A rename or a new folder has no byte count: the bar shows a fixed half (50 of 100) until
        // the phone answers.
        total = 100;
        setProgress(50);
    } else if (const auto* request = std::get_if<NewFolderRequest>(&job.request)) {
        transferMode = TransferMode::NewFolder;
        setTexts(LanguageText(LangLine::CreatingFolderInPhone), QString(), path + request->transferName);
        total = 100;
        setProgress(50);
    } else {
        // This branch takes the upload request and any other request kind not matched above.
        transferMode = TransferMode::Upload;
        uploadPath = upload().pcFolder + upload().uploadFileName;
        targetPathText += upload().uploadFileName;
        setTexts(LanguageText(LangLine::UploadingToPhone), file + upload().pcFolder + upload().uploadFileName,
                 LanguageText(LangLine::ToFolderLabel) + SixBlanks + path);
    }

    // The phone takes no longer path; nothing is sent for one.
    if ((transferMode == TransferMode::Upload || transferMode == TransferMode::Move) &&
        targetPathText.size() > MaxTargetPath) {
        finish(WindowResult::PathTooLong);
        return;
    }

    // The main port was closed by PhoneTransfers::run; the dialog's own port takes its number and
    // speed.
    port.Port = linkEngine.port.Port;
    port.baudRate = linkEngine.port.baudRate;
    // Every job begins with the AT command step; runStep picks the later steps.
    link.opStep = TransferStep::FirstCommand;
    try {
        port.Open();
    } catch (const std::exception& failure) {
        // No step may run on a port that is not open.
        lineFailure(FailureText(failure) + QStringLiteral(" FormCreate"));
        return;
    }
    // runStep does nothing while linkReady is false, so it is set before the first step is
    // scheduled.
    link.linkReady = true;
    stepTimer.start();
    scheduleStep();
}

// One textsChanged for all three texts, so a view never shows a half-updated set.
void TransferEngine::setTexts(const QString& caption, const QString& upper, const QString& lower) {
    captionText = caption;
    upperText = upper;
    lowerText = lower;
    Q_EMIT textsChanged();
}

// `done` is also what downloadPacket compares with the announced length, so it holds the real byte
// count, not only the display.
void TransferEngine::setProgress(std::int64_t bytes) {
    done = bytes;
    Q_EMIT progressChanged(done, total);
}

// The step that follows entering the phone folder; a listing job goes on to the link's GetListing
// step. Done is returned only for a mode outside the switch.
std::uint8_t TransferEngine::stepAfterFolderWalk() const {
    switch (transferMode) {
    case TransferMode::Delete: return TransferStep::MOSmazat;
    case TransferMode::Upload: return TransferStep::NahratObsah;
    case TransferMode::Move: return TransferStep::Presunout;
    case TransferMode::Download: return TransferStep::StahnoutSoubor;
    case TransferMode::NewFolder: return TransferStep::NovyFolder;
    case TransferMode::ListFolder: return LinkStep::GetListing;
    case TransferMode::MemoryFigures: return TransferStep::MemoryFigures;
    }
    return TransferStep::Done;
}

void TransferEngine::scheduleStep() {
    // A step goes out as soon as the previous reply is complete; the 30 ms
    // tick is only the fall-back.
    if (stepQueued)
        return;
    stepQueued = true;
    QTimer::singleShot(0, this, [this] {
        stepQueued = false;
        runStep();
    });
}

void TransferEngine::Timer1Timer() { runStep(); }

void TransferEngine::runStep() {
    // busy keeps a step from starting inside another handler's nested event loop (the question box
    // of downloadPacket); linkReady false means a request is out and its reply is awaited, so the
    // tick does nothing.
    if (busy || finished() || !link.linkReady)
        return;
    busy = true;
    // Stopped before each step, so a pause or AT timeout left from the previous step cannot fire
    // into this one.
    watchdog.stop();
    try {
        switch (link.opStep) {
        case TransferStep::Done: finish(WindowResult::Done); break;
        case TransferStep::FirstCommand:
        case TransferStep::SecondCommand:
            awaiting = Awaiting::AtReply;
            awaitedWhat = link.opStep == TransferStep::FirstCommand ? QStringLiteral("AT^SQWE=0")
                                                                    : QStringLiteral("AT^SQWE=3");
            // The AT reader is reset and given the command text before it is sent, so the reply is
            // read against this command only.
            atReader.reset();
            atReader.start(awaitedWhat.toLatin1());
            // The silence bound starts before the write, so a phone that never answers still ends
            // the dialog.
            silence.start();
            linkEngine.posliStr(awaitedWhat.toLatin1());
            break;
        case TransferStep::Connect:
            reader.reset();
            reader.next(true);
            awaiting = Awaiting::ObexSetup;
            awaitedWhat = QStringLiteral("CONNECT");
            silence.start();
            linkEngine.Posli(Obex::ConnectRequest());
            break;
        case TransferStep::FolderWalk:
            // At the top level only a listing or the memory figures can go on; any change there is
            // refused.
            if (link.moPath.isEmpty()) {
                if (transferMode == TransferMode::ListFolder || transferMode == TransferMode::MemoryFigures) {
                    link.opStep = stepAfterFolderWalk();  // nothing to enter
                    scheduleStep();
                } else {
                    // Nothing is changed at the phone's top level.
                    refuse(QStringLiteral("No phone folder is open."));
                }
                break;
            }
            reader.reset();
            awaiting = Awaiting::ObexSetup;
            awaitedWhat = QStringLiteral("SETPATH ") + link.moPath.value(link.setPathIndex);
            silence.start();
            // A true result moves on to the job's own step; otherwise opStep is left for
            // MOFolderListing and the next tick.
            if (linkEngine.MOFolderListing())
                link.opStep = stepAfterFolderWalk();
            break;
        case TransferStep::ListFolder: listFolder(); break;
        case TransferStep::NahratObsah: NahratObsah(); break;
        case TransferStep::DokoncitObsah: DokoncitObsah(); break;
        case TransferStep::PoslatAtributy: PoslatAtributy(); break;
        case TransferStep::Presunout: presunout(); break;
        case TransferStep::MOSmazat: MOSmazat(std::get<DeleteRequest>(job.request).deleteName); break;
        case TransferStep::StahnoutSoubor: StahnoutSoubor(); break;
        case TransferStep::NovyFolder: NovyFolder(); break;
        case TransferStep::MemoryFigures: queryNextFigure(); break;
        default: break;
        }
    } catch (const std::exception& failure) {
        // The step number is added to the message so a line failure shows which step raised it.
        lineFailure(FailureText(failure) + QStringLiteral(" Timer1Timer ") + QString::number(link.opStep));
    }
    // Always reached, also after an exception, so busy never stays set.
    endBusy();
}

void TransferEngine::endBusy() {
    busy = false;
    // Bytes that arrived while busy are read in a fresh event-loop turn, with the count the port
    // has then.
    if (receiveDeferred) {
        receiveDeferred = false;
        QTimer::singleShot(0, this, [this] { ComPort1RxChar(port.InputCount()); });
    }
}

void TransferEngine::send(const QByteArray& packet, Awaiting what) {
    // The reader is reset before the write so this request's reply is never mixed with leftovers
    // of the last one; linkReady stays false until replyAnswered or the watchdog lets the steps go
    // on.
    reader.reset();
    awaiting = what;
    link.linkReady = false;
    watchdog.stop();
    silence.start();
    port.Write(packet);
}

void TransferEngine::TimerOKTimer() {
    watchdog.stop();
    // A silent AT reply counts a miss, shortens the next wait to 700 ms and lets the session go on
    // as if answered.
    if (awaiting == Awaiting::AtReply) {
        // A phone that does not answer an AT command still lets the
        // session go on; the OBEX requests after it must be answered.
        ++watchdogMisses;
        watchdog.setInterval(WatchdogLaterMs);
        awaiting = Awaiting::Nothing;
        silence.stop();
        link.linkReady = true;
        scheduleStep();
    } else if (awaiting == Awaiting::Pause) {
        awaiting = Awaiting::Nothing;
        link.linkReady = true;
        scheduleStep();
    }
}

void TransferEngine::ComPort1RxChar(int count) {
    if (count <= 0)
        return;
    if (busy) {
        // Inside another handler (a question box): the bytes wait until it
        // has returned, so no packet is read twice.
        receiveDeferred = true;
        return;
    }
    // Any received bytes show the phone is alive: the miss count is cleared and, while a reply is
    // awaited, the silence bound starts again.
    watchdogMisses = 0;
    if (awaiting != Awaiting::Nothing && awaiting != Awaiting::Pause)
        silence.start();
    // Listing bytes are handed unread to the link's dispatcher, which ends the dialog when the
    // listing is complete.
    if (awaiting == Awaiting::Listing) {
        linkEngine.PortRxChar(count);
        return;
    }
    busy = true;
    try {
        readReplies();
    } catch (const std::exception& failure) {
        lineFailure(FailureText(failure) + QStringLiteral(" ComPort1RxChar"));
    }
    endBusy();
}

void TransferEngine::readReplies() {
    QByteArray bytes;
    // The bytes are read out even when nothing is awaited, so a late answer does not stay in the
    // port for the next request.
    port.ReadStr(bytes, port.InputCount());
    if (finished())
        return;
    switch (awaiting) {
    case Awaiting::Nothing:
    case Awaiting::Pause:
    case Awaiting::Listing:
        return;  // nothing asked for: a late answer is dropped
    case Awaiting::AtReply:
        takeAtText(bytes);
        return;
    default:
        break;
    }
    // One response after the other while whole packets are waiting.
    ObexResponseReader::Status status = reader.feed(bytes);
    while (status != ObexResponseReader::Status::NeedMore && !finished()) {
        const Awaiting before = awaiting;
        takeObexPacket(status);
        if (awaiting != before || status == ObexResponseReader::Status::Failed)
            break;  // a new request resets the reader
        status = reader.feed({});
    }
}

void TransferEngine::takeAtText(const QByteArray& bytes) {
    // feed returns true once the AT reply is complete; a failed reply is a line failure, not a
    // refusal, so the dialog goes offline.
    if (!atReader.feed(bytes))
        return;
    awaiting = Awaiting::Nothing;
    silence.stop();
    watchdog.stop();
    if (atReader.failed()) {
        lineFailure(QStringLiteral("Received Error from phone. Try to restart it"));
        return;
    }
    link.linkReady = true;
    scheduleStep();
}

// The common end of every accepted reply: the next step is scheduled at once instead of waiting
// for the tick.
void TransferEngine::replyAnswered() {
    awaiting = Awaiting::Nothing;
    silence.stop();
    link.linkReady = true;
    scheduleStep();
}

void TransferEngine::takeObexPacket(ObexResponseReader::Status status) {
    const std::uint8_t code = reader.responseCode();
    const bool success = status == ObexResponseReader::Status::Success;
    // A Failed status counts as refused when the reader reports it so; such replies are handled
    // per request below, while any other Failed reply ends the dialog as a line failure.
    const bool refused = status == ObexResponseReader::Status::Failed && reader.refused();
    if (status == ObexResponseReader::Status::Failed && !refused) {
        lineFailure(QString::fromLatin1(reader.failure()) + QStringLiteral(" (") + awaitedWhat + QLatin1Char(')'));
        return;
    }
    // After a cancel, the reply to a request sent before it only leads on to the clean-up of the
    // upload.
    if (cancelling && awaiting != Awaiting::CancelClose && awaiting != Awaiting::CancelDelete) {
        if (awaiting == Awaiting::PutBlock && !success && status != ObexResponseReader::Status::Continue)
            putOpen = false;  // a refused PUT is over on the phone's side
        cleanUpCancelledUpload();
        return;
    }
    // Built once here for the cases below that refuse with the response code.
    const QString refusal = QStringLiteral("The phone refused %1 (response %2).").arg(awaitedWhat, codeText(code));

    switch (awaiting) {
    case Awaiting::ObexSetup:
        // A folder that cannot be entered must not let the operation act in
        // the folder above it.
        if (success)
            replyAnswered();
        else
            refuse(refusal);
        return;
    case Awaiting::MemorySize: memorySizeAnswered(); return;
    case Awaiting::MemoryLabel: memoryLabelAnswered(); return;
    case Awaiting::FileData: downloadPacket(status); return;
    case Awaiting::PutBlock: putAnswered(status); return;
    // The reply is accepted whatever its code.
    case Awaiting::Attributes:
        // The file is complete by now; attributes the phone does not take
        // are no reason to lose it.
        replyAnswered();
        return;
    case Awaiting::DeleteOld:
        if (success || code == CodeNotFound) {
            // With the old file gone, presunout runs again and now sends the rename.
            oldFileDeleted = true;
            replyAnswered();
        } else {
            refuse(refusal);
        }
        return;
    case Awaiting::Move:
        if (!success) {
            refuse(refusal);
            return;
        }
        // The temporary name is gone after the rename, so a later cancel deletes nothing.
        tempCreated = false;
        replyAnswered();
        return;
    case Awaiting::Delete:
        if (!success) {
            refuse(refusal);
            return;
        }
        replyAnswered();
        return;
    case Awaiting::CreateFolder:
        if (!success) {
            refuse(refusal);
            return;
        }
        // The phone has created the folder and entered it: so does the path.
        link.moPath.enter(std::get<NewFolderRequest>(job.request).transferName);
        setProgress(100);
        replyAnswered();
        return;
    case Awaiting::CancelClose:
        // The open PUT is closed on the phone; clean-up continues with the delete of the temporary
        // file.
        putOpen = false;
        cleanUpCancelledUpload();
        return;
    case Awaiting::CancelDelete:
        // Whatever the phone answered to the delete, the cancelled upload ends here.
        tempCreated = false;
        finish(WindowResult::Cancelled);
        return;
    default:
        return;
    }
}

// --- Download ---------------------------------------------------------------

void TransferEngine::StahnoutSoubor() {
    // The name is checked again at step time: the request may have come without going through
    // PhoneTransfers::DownloadToPC.
    const QString& localPath = download().localPath;
    const QString localName = localPath.isEmpty() ? download().downloadFileName : QFileInfo(localPath).fileName();
    if (const QString problem = LocalFileNameProblem(localName); !problem.isEmpty()) {
        refuse(problem);
        return;
    }
    // A given local path is used whole; otherwise the file goes to pcFolder under its phone name.
    targetPath = localPath.isEmpty() ? download().pcFolder + localName : localPath;
    // From here each data reply sends the next GET itself through downloadPacket.
    stepTimer.stop();  // replies drive the data phase
    firstReply = true;
    // -1 stands for no length announced; the size checks below are skipped for it.
    announced = -1;
    total = 0;
    awaitedWhat = QStringLiteral("the file ") + download().downloadFileName;
    try {
        send(Obex::GetFileRequest(download().downloadFileName), Awaiting::FileData);
    } catch (const std::exception& failure) {
        lineFailure(FailureText(failure) + QStringLiteral(" StahnoutSoubor"));
        return;
    }
}

void TransferEngine::downloadPacket(ObexResponseReader::Status status) {
    if (status == ObexResponseReader::Status::Failed) {
        // Only a failure after data has started is a plain refusal; a failing first reply asks the
        // user.
        if (!firstReply) {
            refuse(QStringLiteral("The phone broke off the file %1 (response %2).")
                       .arg(download().downloadFileName, codeText(reader.responseCode())));
            return;
        }
        // No such file (or the phone will not give it): the user decides
        // whether the rest of a copy goes on.
        silence.stop();
        awaiting = Awaiting::Nothing;
        const bool skip = Prompt::current().askYesNo(LanguageText(LangLine::PhoneDidNotSendFile) +
                                                     download().downloadFileName + QLatin1String("  ") +
                                                     phoneFolderText());
        // Yes ends this file as Done so a copy of several files goes on; No refuses with the
        // response code.
        if (skip)
            finish(WindowResult::Done);
        else
            refuse(QStringLiteral("The phone did not send the file %1 (response %2).")
                       .arg(download().downloadFileName, codeText(reader.responseCode())));
        return;
    }

    if (firstReply) {
        firstReply = false;
        announced = reader.announcedLength();
        // Without an announced length the total stays 0 and the bar has no known end.
        total = announced > 0 ? announced : 0;
        const QString folder = QFileInfo(targetPath).absolutePath();
        // Measured now, for the folder the file goes to.
        const QStorageInfo volume(folder);
        // Example: 5000000 bytes announced and 3000000 available on the target volume end the job
        // as NoSpace before any file is created.
        if (announced > 0 && volume.isValid() && announced > volume.bytesAvailable()) {
            refuse(LanguageText(LangLine::NotEnoughSpace), WindowResult::NoSpace);
            return;
        }
        // Written under a temporary name beside the target and renamed into
        // place only when complete: a broken transfer leaves any existing
        // file untouched and no partial file under the real name.
        target = std::make_unique<QSaveFile>(targetPath);
        // Without the fallback QSaveFile refuses to open where it cannot make its temporary file,
        // instead of writing straight into the target.
        target->setDirectWriteFallback(false);
        if (!OpenWholeFileWrite(*target)) {
            lineFailure(LanguageText(LangLine::FileError) + targetPath + QStringLiteral(" StahnoutSoubor"));
            return;
        }
        setProgress(0);
    }

    const QByteArray data = reader.packetBody();
    if (target->write(data) != data.size()) {
        lineFailure(LanguageText(LangLine::FileError) + targetPath + QStringLiteral(" StahnoutSoubor"));
        return;
    }
    // Example: 1000 announced, 900 done and a packet of 200 give 1100 > 1000: refused, and finish
    // discards the uncommitted file.
    if (announced >= 0 && done + data.size() > announced) {
        refuse(QStringLiteral("The phone sent more of %1 than the %2 bytes it announced.")
                   .arg(download().downloadFileName)
                   .arg(announced));
        return;
    }
    setProgress(done + data.size());

    if (status == ObexResponseReader::Status::Continue) {
        // Only this packet's data is held: the file is streamed, not kept.
        reader.next();
        silence.start();
        port.Write(Obex::GetContinueRequest());
        return;
    }
    // The last packet must bring the total to the announced length; a short file is refused and
    // discarded, never committed.
    if (announced >= 0 && done != announced) {
        refuse(QStringLiteral("The phone sent %1 of the %2 bytes of %3.")
                   .arg(done)
                   .arg(announced)
                   .arg(download().downloadFileName));
        return;
    }
    // The commit renames the temporary file into place; only after that is target reset, so finish
    // does not cancel it.
    if (!target->commit()) {
        lineFailure(LanguageText(LangLine::FileError) + targetPath + QStringLiteral(" StahnoutSoubor"));
        return;
    }
    target.reset();
    awaiting = Awaiting::Nothing;
    silence.stop();
    link.opStep = TransferStep::Done;
    finish(WindowResult::Done);
}

// --- Upload -----------------------------------------------------------------

void TransferEngine::NahratObsah() {
    // Checked again at step time: the file may have changed or gone since
    // PhoneTransfers::NahratSoubor looked at it.
    const QFileInfo info(uploadPath);
    if (!info.isFile()) {
        refuse(LanguageText(LangLine::FileError) + uploadPath);
        return;
    }
    if (info.size() > LargestFile) {
        refuse(QStringLiteral("The file is too large for the phone (at most 4294967295 bytes): %1").arg(uploadPath));
        return;
    }
    const std::optional<Obex::MemoryRoot> memory = Obex::MemoryRootOf(link.moPath.components());
    // When the folder lies in a memory root, the free space is asked first; memorySizeAnswered
    // sets freeSpaceChecked and the step runs again from the top.
    if (!freeSpaceChecked && memory) {
        // The free space of the memory the file goes to, asked now: the
        // last figure shown may be another memory's.
        awaitedWhat = QStringLiteral("the free space of ") + link.moPath.value(0);
        send(Obex::GetMemorySizeRequest(*memory, Obex::MemoryFigure::FreeBytes), Awaiting::MemorySize);
        return;
    }

    uploadFile = std::make_unique<QFile>(uploadPath);
    if (!uploadFile->open(QIODevice::ReadOnly)) {
        refuse(LanguageText(LangLine::FileError) + uploadPath);
        return;
    }
    total = uploadFile->size();
    // The file goes to the phone under its name plus ".tmp" and is renamed only once complete.
    transferName = info.fileName() + QStringLiteral(".tmp");
    const QByteArray block = uploadFile->read(Obex::MaxDataBlock);
    // The first block must be whole: min(total, MaxDataBlock) bytes, so a file of 10 bytes gives
    // one block of 10.
    if (block.size() != std::min<qint64>(total, Obex::MaxDataBlock)) {
        refuse(LanguageText(LangLine::FileError) + uploadPath);
        return;
    }
    // A file that fits in one block goes straight to PoslatAtributy below, without DokoncitObsah's
    // pause.
    lastBlockSent = uploadFile->pos() >= total;
    awaitedWhat = QStringLiteral("the file ") + info.fileName();
    try {
        send(Obex::PutFirstRequest(transferName, std::uint32_t(total), QDateTime::currentDateTime(), block,
                                   lastBlockSent),
             Awaiting::PutBlock);
    } catch (const std::exception& failure) {
        lineFailure(FailureText(failure) + QStringLiteral(" NahratObsah"));
        return;
    }
    // Set only after the first PUT went out, so a cancel deletes the temporary file only when it
    // may exist on the phone.
    tempCreated = true;
    putOpen = !lastBlockSent;
    setProgress(block.size());
    if (lastBlockSent) {
        uploadFile.reset();
        link.opStep = TransferStep::PoslatAtributy;
    } else {
        link.opStep = TransferStep::DokoncitObsah;
    }
}

void TransferEngine::queryNextFigure() {
    if (figures.empty()) {
        // Built once: the memory card first, then the phone memory.
        for (const char* memory : {"mmc", "user"})
            figures.push_back({QString::fromLatin1(memory), std::nullopt, std::nullopt});
    }
    // figureQueries counts sent-and-answered queries: even is the free bytes, odd the second
    // figure. Example: 3 gives index 1 and the second figure; 4 gives index 2, past both memories,
    // and the job ends as Done.
    const int index = figureQueries / 2;
    if (index >= int(figures.size())) {
        finish(WindowResult::Done);
        return;
    }
    const bool freeBytes = figureQueries % 2 == 0;
    awaitedWhat = QStringLiteral("the memory figures of ") + figures[index].memory;
    send(Obex::GetMemorySizeRequest(index == 0 ? Obex::MemoryRoot::Mmc : Obex::MemoryRoot::User,
                                    freeBytes ? Obex::MemoryFigure::FreeBytes : Obex::MemoryFigure::Second),
         Awaiting::MemorySize);
}

void TransferEngine::memoryLabelAnswered() {
    // A figure the phone does not give leaves the label as it was.
    if (reader.responseCode() == 0xA0 && IsMemorySizeReply(reader.packet())) {
        const std::uint32_t value = MemorySizeValue(reader.packet());
        if (labelFigures == 0) {
            link.memoryFreeBytes = value;
            labelFreeBytes = value;
        } else if (ListingSink* sink = linkEngine.listingSinkInUse(); sink && labelFreeBytes) {
            sink->memoryFiguresKnown(*Obex::MemoryRootOf(link.moPath.components()), *labelFreeBytes, value);
        }
    }
    // Counted also when the phone gives no figure, so listFolder goes on after two queries either
    // way.
    ++labelFigures;
    replyAnswered();
}

void TransferEngine::memorySizeAnswered() {
    if (transferMode == TransferMode::MemoryFigures) {
        // A memory the phone does not have is refused; its figures stay empty.
        if (reader.responseCode() == 0xA0 && IsMemorySizeReply(reader.packet())) {
            MemoryFigureReply& figure = figures[figureQueries / 2];
            (figureQueries % 2 == 0 ? figure.freeBytes : figure.total) = MemorySizeValue(reader.packet());
        }
        // A refused query still advances the count, so the job always moves on to the next figure.
        ++figureQueries;
        replyAnswered();
        return;
    }
    if (reader.responseCode() != 0xA0 || !IsMemorySizeReply(reader.packet())) {
        refuse(QStringLiteral("The phone did not tell its free space (%1).").arg(awaitedWhat));
        return;
    }
    const std::uint32_t free = MemorySizeValue(reader.packet());
    link.memoryFreeBytes = free;
    // Example: a file of 2000000 bytes and 1500000 free end the upload as NoSpace before any block
    // is sent.
    if (QFileInfo(uploadPath).size() > std::int64_t(free)) {
        refuse(LanguageText(LangLine::NotEnoughSpace), WindowResult::NoSpace);
        return;
    }
    freeSpaceChecked = true;
    replyAnswered();
}

void TransferEngine::putAnswered(ObexResponseReader::Status status) {
    // Each block before the last must be answered with Continue, the last with Success; any other
    // answer means the phone closed the PUT.
    const auto wanted = lastBlockSent ? ObexResponseReader::Status::Success : ObexResponseReader::Status::Continue;
    if (status == wanted) {
        if (lastBlockSent)
            putOpen = false;
        replyAnswered();
        return;
    }
    putOpen = false;
    const std::uint8_t code = reader.responseCode();
    if (code == CodeNoRoom) {
        refuse(LanguageText(LangLine::NotEnoughSpace), WindowResult::NoSpace);
        return;
    }
    refuse(QStringLiteral("The phone refused %1 (response %2).").arg(awaitedWhat, codeText(code)));
}

void TransferEngine::DokoncitObsah() {
    // Reached again after the last block's answer: steps stop for 3.5 s until the watchdog's Pause
    // branch lets PoslatAtributy run.
    if (lastBlockSent) {
        // The phone is given time to store the file before its attributes.
        setTexts(LanguageText(LangLine::FinishingTransfer), upperText, lowerText);
        uploadFile.reset();
        link.linkReady = false;
        awaiting = Awaiting::Pause;
        watchdog.start(PauseBeforeAttributesMs);
        link.opStep = TransferStep::PoslatAtributy;
        return;
    }
    const QByteArray block = uploadFile->read(Obex::MaxDataBlock);
    // An empty read before the size was reached means the file shrank or cannot be read.
    if (block.isEmpty()) {
        refuse(LanguageText(LangLine::FileError) + uploadPath);  // the file shrank or cannot be read
        return;
    }
    // opStep stays DokoncitObsah, so each answered block leads to the next until the last one.
    lastBlockSent = uploadFile->pos() >= total;
    try {
        send(Obex::PutNextRequest(block, lastBlockSent), Awaiting::PutBlock);
    } catch (const std::exception& failure) {
        lineFailure(FailureText(failure) + QStringLiteral(" DokoncitObsah"));
        return;
    }
    setProgress(done + block.size());
}

void TransferEngine::PoslatAtributy() {
    setTexts(LanguageText(LangLine::FinishingTransfer), upperText, lowerText);
    awaitedWhat = QStringLiteral("the attributes of ~") + transferName;
    try {
        send(Obex::PutAttributesRequest(transferName), Awaiting::Attributes);
    } catch (const std::exception& failure) {
        lineFailure(FailureText(failure) + QStringLiteral(" PoslatAtributy"));
        return;
    }
    // The bar is full once the attributes request is out; the rename comes next.
    setProgress(total);
    link.opStep = TransferStep::Presunout;
}

// --- File operations --------------------------------------------------------

void TransferEngine::presunout() {
    // Checked again for a rename, whose target path is measured the same way as in FormCreate.
    if (targetPathText.size() > MaxTargetPath) {
        finish(WindowResult::PathTooLong);
        return;
    }
    const QString folder = Obex::MovePathPrefix(link.moPath.components());
    QString source, destination;
    if (const auto* move = std::get_if<MoveRequest>(&job.request)) {
        source = folder + move->moveSourceName;
        destination = folder + move->moveTargetName;
    } else {
        // Example: "a.jpg" was sent as "a.jpg.tmp"; chopped(4) gives "a.jpg", and the rename goes
        // from folder + "~a.jpg.tmp" to folder + "a.jpg".
        const QString finalName = transferName.chopped(4);  // without ".tmp"
        if (!oldFileDeleted) {
            // The file being replaced goes only now that its successor is
            // complete on the phone: a broken upload loses nothing.
            awaitedWhat = QStringLiteral("to delete the old ") + finalName;
            send(Obex::PutDeleteRequest(finalName), Awaiting::DeleteOld);
            return;
        }
        source = folder + QLatin1Char('~') + transferName;
        destination = folder + finalName;
    }
    awaitedWhat = QStringLiteral("to rename %1 to %2").arg(source, destination);
    try {
        send(Obex::PutMoveRequest(source, destination), Awaiting::Move);
    } catch (const Chyba& failure) {
        refuse(failure.message());
        return;
    }
    // The step after the phone's answer: the folder listing, or the end of the job.
    link.opStep = job.listAfter ? TransferStep::ListFolder : TransferStep::Done;
}

void TransferEngine::MOSmazat(const QString& name) {
    if (name.isEmpty()) {
        finish(WindowResult::Done);
        return;
    }
    // A delete has no size: the bar runs from 0 to 1 and shows 1 once the request is out.
    total = 1;
    awaitedWhat = QStringLiteral("to delete ") + name;
    try {
        send(Obex::PutDeleteRequest(name), Awaiting::Delete);
    } catch (const Chyba& failure) {
        refuse(failure.message());
        return;
    }
    setProgress(1);
    link.opStep = job.listAfter ? TransferStep::ListFolder : TransferStep::Done;
}

void TransferEngine::NovyFolder() {
    const QString& name = std::get<NewFolderRequest>(job.request).transferName;
    if (name.isEmpty()) {
        // An empty folder name ends the dialog as Cancelled without any request.
        finish(WindowResult::Cancelled);
        return;
    }
    awaitedWhat = QStringLiteral("to create the folder ") + name;
    try {
        send(Obex::SetPathCreateRequest(name), Awaiting::CreateFolder);
    } catch (const Chyba& failure) {
        refuse(failure.message());
        return;
    }
    link.opStep = job.listAfter ? TransferStep::ListFolder : TransferStep::Done;
}

void TransferEngine::listFolder() {
    // Only a listing job or a job asked to list afterwards reaches the listing.
    if (!job.listAfter && transferMode != TransferMode::ListFolder) {
        finish(WindowResult::Done);
        return;
    }
    // After a delete or an upload the memory's figures have changed: the
    // memory label is read again before the listing.
    const std::optional<Obex::MemoryRoot> memory = Obex::MemoryRootOf(link.moPath.components());
    // The two figures are read one after the other, each answer running this step again, before
    // the listing starts.
    if ((transferMode == TransferMode::Delete || transferMode == TransferMode::Upload) && memory &&
        labelFigures < 2) {
        awaitedWhat = QStringLiteral("the memory figures of ") + link.moPath.value(0);
        send(Obex::GetMemorySizeRequest(*memory,
                                        labelFigures == 0 ? Obex::MemoryFigure::FreeBytes : Obex::MemoryFigure::Second),
             Awaiting::MemoryLabel);
        return;
    }
    // The link's dispatcher reads the listing and ends the dialog when it is
    // complete.
    awaiting = Awaiting::Listing;
    awaitedWhat = QStringLiteral("the folder listing");
    // The listing is still timed by the silence bound, though its bytes go to the link.
    silence.start();
    linkEngine.requestFolderListing();
}

int TransferEngine::runToEnd() {
    QEventLoop loop;
    connect(this, &TransferEngine::finishedWith, &loop, &QEventLoop::quit);
    FormCreate();
    // A job that finished inside FormCreate has already emitted finishedWith; a quit before exec
    // would not end the loop, so it is not entered.
    if (!finished())
        loop.exec();
    return result;
}

// --- Ending -----------------------------------------------------------------

void TransferEngine::cancel() {
    if (finished())
        return;
    // A cancel during the rename is ignored; the job ends with the rename's answer.
    if (awaiting == Awaiting::Move) {
        return;  // the upload is complete on the phone; its rename is on the way
    }
    // An upload whose temporary file may exist on the phone is cleaned up before ending; a second
    // cancel meanwhile does nothing.
    if (transferMode == TransferMode::Upload && tempCreated && port.Connected()) {
        if (cancelling)
            return;
        cancelling = true;
        stepTimer.stop();
        // A reply on its way is awaited first; then the phone is cleaned up.
        if (awaiting == Awaiting::Nothing || awaiting == Awaiting::Pause)
            cleanUpCancelledUpload();
        return;
    }
    finish(WindowResult::Cancelled);
}

void TransferEngine::cleanUpCancelledUpload() {
    watchdog.stop();
    uploadFile.reset();
    try {
        // An open PUT is closed first with an empty last block; its answer calls this again, now
        // sending the delete of the temporary file.
        if (putOpen) {
            // An upload in the middle of its blocks is closed first; the
            // phone takes no other request inside it.
            awaitedWhat = QStringLiteral("the end of the cancelled upload");
            send(Obex::PutNextRequest({}, true), Awaiting::CancelClose);
            putOpen = false;
            return;
        }
        awaitedWhat = QStringLiteral("to delete ~") + transferName;
        send(Obex::PutDeleteRequest(QLatin1Char('~') + transferName), Awaiting::CancelDelete);
    } catch (const std::exception&) {
        // Whatever send throws ends the dialog as Cancelled.
        finish(WindowResult::Cancelled);  // the line is gone: nothing more to clean
    }
}

void TransferEngine::refuse(const QString& message, int windowResult) {
    if (finished())
        return;
    // Kept as the failure text; offline stays false, so the main port is reopened afterwards.
    failureText = message;
    finish(windowResult);
}

void TransferEngine::lineFailure(const QString& message) {
    if (finished())
        return;
    // Marked offline so PhoneTransfers::run does not reopen the main port.
    offline = true;
    // The link's error path closes this dialog with result 2.
    linkEngine.VyvolejVyjimku(message);
    finish(WindowResult::Cancelled);
}

void TransferEngine::close(int windowResult) {
    // Called by the link: its error path (2), or the listing that ends the
    // operation (1).
    if (finished())
        return;
    // Only the link's error path marks the dialog offline; its listing result does not.
    if (windowResult == WindowResult::Cancelled)
        offline = true;
    finish(windowResult);
}

void TransferEngine::finish(int windowResult) {
    if (finished())
        return;  // the first result stands
    // Timers stop before anything else so no step or timeout runs into the ended job.
    result = windowResult;
    stepTimer.stop();
    watchdog.stop();
    silence.stop();
    awaiting = Awaiting::Nothing;
    // Any download still uncommitted is discarded here, whatever the result.
    if (target) {
        // Not committed: the temporary file goes, the old file stays.
        target->cancelWriting();
        target.reset();
    }
    uploadFile.reset();
    port.Close();
    // The next folder walk starts again at the first path component.
    link.setPathIndex = 0;
    // Emitted last, after every clean-up, so runToEnd's loop and other listeners see the finished
    // state.
    Q_EMIT finishedWith(result);
}
