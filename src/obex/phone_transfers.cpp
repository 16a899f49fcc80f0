// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/phone_transfers.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "link/link_engine.h"
#include "obex/codec/local_file_name.h"
#include "obex/transfer_engine.h"

#include <QFileInfo>

namespace {

// The upload refuses any file above this size before a dialog opens; 0xFFFFFFFF is 4294967295, the
// figure quoted in the message of NahratSoubor.
constexpr qint64 LargestFile = 0xFFFFFFFFll;  // the Length header is 32-bit

// Runs `work` and then `always`, also when `work` throws.
template <typename Work, typename Always>
void withCleanUp(Work work, Always always) {
    // The exception is rethrown unchanged after `always`, so the caller still gets the original
    // Chyba; on the normal path `always` runs once after `work`.
    try {
        work();
    } catch (...) {
        always();
        throw;
    }
    always();
}

}  // namespace

// Only references are kept: the link state, the engine and the host must outlive this object.
PhoneTransfers::PhoneTransfers(LinkState& state, LinkEngine& engine, TransferHost& host)
    : link(state), engine(engine), host(host) {}

// Download, upload, rename and folder creation call this and throw; the delete instead returns
// silently on an empty path.
void PhoneTransfers::requirePhoneFolder() const {
    // At the phone's top level only the memories are listed: there is
    // nothing to change there.
    if (link.moPath.isEmpty())
        throw Chyba(QStringLiteral("Open a folder of the phone first: nothing can be changed at its top level."));
}

int PhoneTransfers::run(const TransferJob& job) {
    // Only a port that was open before is reopened afterwards; the dialog opens its own port with
    // the main port's settings, so the main one is closed first and its steps paused.
    const bool portWasOpen = engine.port.Connected();
    engine.pauseSteps();
    engine.port.Close();
    link.opStep = LinkStep::FirstCommand;
    // Cleared so a reason left by an earlier run is never added to this run's message.
    lastFailure.clear();

    TransferEngine dialog(link, engine, job);
    // The dialog lives on this stack frame, so the pointer is cleared in the clean-up, also when
    // runTransfer throws.
    link.transferDialog = &dialog;
    int result = 0;
    withCleanUp([&] { result = host.runTransfer(dialog); },
                [&] {
                    link.transferDialog = nullptr;
                    link.linkReady = true;
                    // Taken before any reopen, so the message of this run's dialog is what the
                    // starters append to their own text.
                    lastFailure = dialog.failure();
                    // No reopen after the dialog went offline. A failed reopen goes to
                    // VyvolejVyjimku instead of being thrown, so it cannot replace an exception
                    // already leaving `work`.
                    if (portWasOpen && !dialog.wentOffline()) {
                        try {
                            engine.port.Open();
                        } catch (const Chyba& failure) {
                            engine.VyvolejVyjimku(failure.message());
                        }
                    }
                });
    return result;
}

namespace {

// Example: text "Stopped!" and reason "The phone refused X." give "Stopped! The phone refused X.";
// a text ending in a blank gets no second blank, and an empty reason or one equal to the text
// returns the text alone.
QString withReason(const QString& text, const QString& reason) {
    if (reason.isEmpty() || reason == text)
        return text;
    return text.endsWith(QLatin1Char(' ')) ? text + reason : text + QLatin1Char(' ') + reason;
}

}  // namespace

void PhoneTransfers::DownloadToPC(const DownloadRequest& request) {
    requirePhoneFolder();
    // The same name choice as TransferEngine::StahnoutSoubor, so a name the computer cannot take
    // fails here, before the main port is closed.
    const QString localName =
        request.localPath.isEmpty() ? request.downloadFileName : QFileInfo(request.localPath).fileName();
    if (const QString problem = LocalFileNameProblem(localName); !problem.isEmpty())
        throw Chyba(problem);
    TransferJob job{request};
    // A download leaves the phone folder unchanged, so it is not listed again.
    job.listAfter = false;
    const int result = run(job);
    if (result == WindowResult::Done)
        return;
    // Only NoSpace gets its own text without a reason; every other result, PathTooLong included,
    // becomes TransferCancelled with the dialog's reason.
    if (result == WindowResult::NoSpace)
        throw Chyba(LanguageText(LangLine::NotEnoughSpace));
    throw Chyba(withReason(LanguageText(LangLine::TransferCancelled), lastFailure));
}

void PhoneTransfers::NahratSoubor(const UploadRequest& request) {
    if (!host.linkOnline())
        return;
    // Plain concatenation: pcFolder must already end with its separator.
    const QString path = request.pcFolder + request.uploadFileName;
    // Set for the whole call, so a DeletePhoneEntry reached meanwhile from the dialog's event loop
    // does nothing; the clean-up clears it on every exit.
    uploading = true;
    withCleanUp(
        [&] {
            requirePhoneFolder();
            const QFileInfo file(path);
            if (!file.isFile() || !file.isReadable())
                throw Chyba(LanguageText(LangLine::FileError) + path);
            if (file.size() > LargestFile)
                throw Chyba(QStringLiteral("The file is too large for the phone (at most 4294967295 bytes): %1")
                                .arg(path));
            // With the link not ready the upload ends without an error and without a transfer.
            if (!link.linkReady)
                return;
            TransferJob job{request};
            job.listAfter = host.listAfterUpload();
            const int result = run(job);
            if (result == WindowResult::Done)
                return;
            if (result == WindowResult::PathTooLong) {
                // Only this result resumes the main link's steps, from the first command, before
                // throwing.
                link.opStep = LinkStep::FirstCommand;
                engine.resumeSteps();
                throw Chyba(LanguageText(LangLine::PhonePathTooLong));
            }
            if (result == WindowResult::NoSpace)
                throw Chyba(withReason(LanguageText(LangLine::NotEnoughSpace), lastFailure));
            throw Chyba(withReason(LanguageText(LangLine::TransferCancelled), lastFailure));
        },
        [&] { uploading = false; });
}

void PhoneTransfers::DeletePhoneEntry(const DeleteRequest& request) {
    // The steps are paused even when the delete returns early below.
    engine.pauseSteps();
    // Before an overwrite the old file stays: the upload itself removes it
    // once the new one is complete.
    if (uploading || request.deleteName.isEmpty() || link.moPath.isEmpty())
        return;
    TransferJob job{request};
    job.listAfter = host.listAfterDelete();
    // Any result but Done, NoSpace and PathTooLong included, gets the one fixed text plus the
    // dialog's reason.
    if (run(job) != WindowResult::Done)
        throw Chyba(withReason(QStringLiteral("Kopírování přerušeno!"), lastFailure));
}

void PhoneTransfers::MovePhoneEntry(const MoveRequest& request) {
    requirePhoneFolder();
    const int result = run(TransferJob{request});
    if (result == WindowResult::Done)
        return;
    // A rename whose target path is too long is told apart; every other result becomes
    // TransferCancelled.
    if (result == WindowResult::PathTooLong)
        throw Chyba(LanguageText(LangLine::PhonePathTooLong));
    throw Chyba(withReason(LanguageText(LangLine::TransferCancelled), lastFailure));
}

void PhoneTransfers::CreatePhoneFolder(const NewFolderRequest& request) {
    // An empty name ends the call before the folder check, so nothing is thrown for it.
    if (request.transferName.isEmpty())
        return;
    requirePhoneFolder();
    if (run(TransferJob{request}) == WindowResult::Done) {
        // The engine has entered the new folder in link.moPath on the phone's answer, so the host
        // is told the path changed.
        host.phonePathChanged();
        return;
    }
    throw Chyba(withReason(LanguageText(LangLine::TransferCancelled), lastFailure));
}
