// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/link_interfaces.h"
#include "link/codec/at_reply_reader.h"
#include "link/link_state.h"
#include "link/serial_channel.h"
#include "obex/codec/obex_response_reader.h"
#include "obex/transfer_request.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class LinkEngine;

// What the transfer dialog does: the kind of its request.
enum class TransferMode { Download, Delete, Move, NewFolder, Upload, ListFolder, MemoryFigures };

// What the starter hands the dialog besides the link state.
struct TransferJob {
    TransferRequest request;
    // List the phone folder once the operation is done, so the phone pane
    // shows the change (step 5); otherwise the dialog closes at once.
    bool listAfter = true;
};

// The two figures of one memory ("mmc" or "user"), as the phone reports
// them; empty when it did not answer the query.
struct MemoryFigureReply {
    QString memory;
    std::optional<std::uint32_t> freeBytes;
    std::optional<std::uint32_t> total;
};

// The steps of `Timer1` in `opStep`, one per answered command. The first five
// are the session set-up the main step timer runs too (LinkStep).
namespace TransferStep {
enum : std::uint8_t {
    Done = LinkStep::Idle,  // close with result 1
    FirstCommand = LinkStep::FirstCommand,
    SecondCommand = LinkStep::SecondCommand,
    Connect = LinkStep::Connect,
    FolderWalk = LinkStep::FolderWalk,
    ListFolder = LinkStep::GetListing,  // list the folder again
    NahratObsah = 6,                    // free space, first upload block
    DokoncitObsah = 7,                  // next upload block
    PoslatAtributy = 8,
    Presunout = 9,                      // rename or move
    MOSmazat = 10,                      // delete
    StahnoutSoubor = 11,                // download
    NovyFolder = 12,                    // new folder
    MemoryFigures = 13,                 // the command-line program's "df"
};
}  // namespace TransferStep

// The transfer dialog's engine: its channel `ComPort1`, its step timer
// `Timer1` (30 ms) and its watchdog `TimerOK`, the session set-up through the
// link's send routines, and the data phases of a download, an upload and the
// file operations. Every reply is read whole before it is looked at: AT
// replies to their final result line, OBEX responses to their length field.
// It reaches the screen through its signals and the prompt, so it runs with
// the dialog window as well as in the command-line program.
class TransferEngine : public QObject, public TransferDialogHandle {
    Q_OBJECT
public:
    TransferEngine(LinkState& state, LinkEngine& engine, TransferJob job, QObject* parent = nullptr);
    ~TransferEngine() override;

    // TransferDialogHandle.
    SerialChannel& ComPort1() override { return port; }
    QTimer& Timer1() override { return stepTimer; }
    QTimer& TimerOK() override { return watchdog; }
    void close(int result) override;

    // Chooses the mode, sets the texts, opens `ComPort1` and starts the
    // steps. The dialog may be finished when this returns (a path that is
    // too long, a port that cannot be opened).
    void FormCreate();
    // The user closes the dialog: a download's partial file is dropped; an
    // upload's temporary file is removed from the phone first (after the
    // reply that is on its way), then the dialog ends with result 2.
    void cancel();
    // FormCreate, then an event loop until the engine has finished: the
    // run of a host without a window. Returns the result.
    int runToEnd();

    TransferMode mode() const { return transferMode; }
    // The file a download or an upload moves (for a progress line).
    QString fileName() const;
    const QString& caption() const { return captionText; }
    const QString& upperLabel() const { return upperText; }
    const QString& lowerLabel() const { return lowerText; }
    bool finished() const { return result != 0; }
    // 1 done, 2 cancelled or failed, 7 no space, 9 path too long.
    int windowResult() const { return result; }
    // Why the dialog failed, for the starter's message; empty when done or
    // when the failure went through the link's error path.
    const QString& failure() const { return failureText; }
    // The link's error path ran: the link is offline.
    bool wentOffline() const { return offline; }
    // Bytes moved so far and in all (a download's Length header, the
    // upload's file size).
    std::int64_t bytesDone() const { return done; }
    std::int64_t bytesTotal() const { return total; }
    // The figures read for the MemoryFigures purpose.
    const std::vector<MemoryFigureReply>& memoryFigures() const { return figures; }

    // Longest silence of the phone while a reply is awaited.
    static constexpr int SilenceLimitMs = 30000;

Q_SIGNALS:
    void textsChanged();
    void progressChanged(std::int64_t done, std::int64_t total);
    // Once, with the dialog's result.
    void finishedWith(int result);

private:
    // What the next complete reply answers.
    enum class Awaiting {
        Nothing,
        AtReply,
        ObexSetup,      // CONNECT or SETPATH
        MemorySize,
        MemoryLabel,    // the figures of the memory label, before the listing
        FileData,       // GET file responses
        PutBlock,
        Attributes,
        DeleteOld,      // the file an upload replaces
        Move,
        Delete,
        CreateFolder,
        Listing,        // read by the link's dispatcher
        CancelClose,    // the final PUT that closes a cancelled upload
        CancelDelete,   // removing the cancelled upload's temporary file
        Pause,          // the pause before an upload's attributes
    };

    void Timer1Timer();
    void TimerOKTimer();
    void ComPort1RxChar(int count);
    void runStep();
    // Ends a handler run; bytes that came meanwhile are read next.
    void endBusy();
    void scheduleStep();
    void readReplies();
    void takeAtText(const QByteArray& bytes);
    void takeObexPacket(ObexResponseReader::Status status);
    void replyAnswered();

    void StahnoutSoubor();
    void downloadPacket(ObexResponseReader::Status status);
    void NahratObsah();
    void DokoncitObsah();
    void PoslatAtributy();
    void presunout();
    void MOSmazat(const QString& name);
    void NovyFolder();
    void listFolder();
    void memorySizeAnswered();
    void queryNextFigure();
    void memoryLabelAnswered();
    void putAnswered(ObexResponseReader::Status status);
    void cleanUpCancelledUpload();

    void send(const QByteArray& packet, Awaiting what);
    void setTexts(const QString& caption, const QString& upper, const QString& lower);
    void setProgress(std::int64_t bytes);
    // The phone answered, but not with the wanted code: the dialog ends with
    // `result` and `message` (the link itself is fine).
    void refuse(const QString& message, int result = 2);
    // The line failed: the link's error path takes it offline.
    void lineFailure(const QString& message);
    void finish(int result);
    // The step once the SETPATH walk has entered the folder.
    std::uint8_t stepAfterFolderWalk() const;
    QString phoneFolderText() const;
    const DownloadRequest& download() const { return std::get<DownloadRequest>(job.request); }
    const UploadRequest& upload() const { return std::get<UploadRequest>(job.request); }

    LinkState& link;
    LinkEngine& linkEngine;
    TransferJob job;

    SerialChannel port{SerialChannel::Kind::Transfer};
    QTimer stepTimer;
    QTimer watchdog;
    // Ends a wait for a reply that never comes.
    QTimer silence;

    TransferMode transferMode = TransferMode::Upload;
    QString captionText, upperText, lowerText;
    QString targetPathText;
    std::int32_t watchdogMisses = 0;

    Awaiting awaiting = Awaiting::Nothing;
    AtReplyReader atReader;
    ObexResponseReader reader;
    QString awaitedWhat;  // the request, for the messages

    // Download.
    bool firstReply = true;
    std::unique_ptr<QSaveFile> target;
    QString targetPath;
    std::int64_t announced = -1;

    // Upload: its name on the phone while it is written ("~" + this), the
    // file name and ".tmp".
    QString transferName;
    std::unique_ptr<QFile> uploadFile;
    QString uploadPath;
    bool freeSpaceChecked = false;
    bool putOpen = false;       // a PUT of blocks awaits its final block
    bool tempCreated = false;   // the "~" file exists on the phone
    bool lastBlockSent = false;
    bool oldFileDeleted = false;
    bool cancelling = false;

    // Memory figures: the queries still to send, first one next.
    std::vector<MemoryFigureReply> figures;
    int figureQueries = 0;
    // The memory label's two figures asked before the listing of step 5.
    int labelFigures = 0;
    std::optional<std::uint32_t> labelFreeBytes;

    std::int64_t done = 0;
    std::int64_t total = 0;
    int result = 0;
    QString failureText;
    bool offline = false;

    // One handler run at a time: a step or a receive event that comes while
    // another runs (inside a question box) waits for it to return.
    bool busy = false;
    bool receiveDeferred = false;
    bool stepQueued = false;
};
