#include "obex/phone_transfers.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "link/link_engine.h"
#include "obex/codec/local_file_name.h"
#include "obex/transfer_engine.h"

#include <QFileInfo>

namespace {

constexpr qint64 LargestFile = 0xFFFFFFFFll;  // the Length header is 32-bit

// Runs `work` and then `always`, also when `work` throws.
template <typename Work, typename Always>
void withCleanUp(Work work, Always always) {
    try {
        work();
    } catch (...) {
        always();
        throw;
    }
    always();
}

}  // namespace

PhoneTransfers::PhoneTransfers(LinkState& state, LinkEngine& engine, TransferHost& host)
    : link(state), engine(engine), host(host) {}

void PhoneTransfers::requirePhoneFolder() const {
    // At the phone's top level only the memories are listed: there is
    // nothing to change there.
    if (link.moPath.isEmpty())
        throw Chyba(QStringLiteral("Open a folder of the phone first: nothing can be changed at its top level."));
}

int PhoneTransfers::run(const TransferJob& job) {
    const bool portWasOpen = engine.port.Connected();
    engine.Timer.stop();
    engine.port.Close();
    link.opStep = LinkStep::FirstCommand;
    lastFailure.clear();

    TransferEngine dialog(link, engine, job);
    link.transferDialog = &dialog;
    int result = 0;
    withCleanUp([&] { result = host.runTransfer(dialog); },
                [&] {
                    link.transferDialog = nullptr;
                    link.linkReady = true;
                    lastFailure = dialog.failure();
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

QString withReason(const QString& text, const QString& reason) {
    if (reason.isEmpty() || reason == text)
        return text;
    return text.endsWith(QLatin1Char(' ')) ? text + reason : text + QLatin1Char(' ') + reason;
}

}  // namespace

void PhoneTransfers::DownloadToPC(const QString& name) { DownloadToFile(name, QString()); }

void PhoneTransfers::DownloadToFile(const QString& name, const QString& localPath) {
    requirePhoneFolder();
    const QString localName = localPath.isEmpty() ? name : QFileInfo(localPath).fileName();
    if (const QString problem = LocalFileNameProblem(localName); !problem.isEmpty())
        throw Chyba(problem);
    link.downloadFileName = name;
    link.downloadRequest = true;
    TransferJob job;
    job.pcPath = host.pcPath();
    job.downloadTarget = localPath;
    job.listAfter = false;
    int result = 0;
    withCleanUp([&] { result = run(job); }, [&] { link.downloadRequest = false; });
    if (result == WindowResult::Done)
        return;
    if (result == WindowResult::NoSpace)
        throw Chyba(LanguageText(LangLine::NotEnoughSpace));
    throw Chyba(withReason(LanguageText(LangLine::TransferCancelled), lastFailure));
}

void PhoneTransfers::NahratSoubor() {
    if (!host.linkOnline())
        return;
    const QString path = host.pcPath() + link.uploadFileName;
    withCleanUp(
        [&] {
            requirePhoneFolder();
            const QFileInfo file(path);
            if (!file.isFile() || !file.isReadable())
                throw Chyba(LanguageText(LangLine::FileError) + path);
            if (file.size() > LargestFile)
                throw Chyba(QStringLiteral("The file is too large for the phone (at most 4294967295 bytes): %1")
                                .arg(path));
            if (!link.linkReady)
                return;
            TransferJob job;
            job.pcPath = host.pcPath();
            job.listAfter = host.listAfterUpload();
            const int result = run(job);
            if (result == WindowResult::Done)
                return;
            if (result == WindowResult::PathTooLong) {
                link.opStep = LinkStep::FirstCommand;
                engine.Timer.start();
                throw Chyba(LanguageText(LangLine::PhonePathTooLong));
            }
            if (result == WindowResult::NoSpace)
                throw Chyba(withReason(LanguageText(LangLine::NotEnoughSpace), lastFailure));
            throw Chyba(withReason(LanguageText(LangLine::TransferCancelled), lastFailure));
        },
        [&] {
            link.uploadRequest = false;
            link.uploadFileName.clear();
        });
}

void PhoneTransfers::DeletePhoneEntry() {
    engine.Timer.stop();
    // Before an overwrite the old file stays: the upload itself removes it
    // once the new one is complete.
    if (link.uploadRequest || link.deleteName.isEmpty() || link.moPath.isEmpty())
        return;
    link.deleteRequest = true;
    TransferJob job;
    job.pcPath = host.pcPath();
    job.listAfter = host.listAfterDelete();
    int result = 0;
    withCleanUp([&] { result = run(job); }, [&] { link.deleteRequest = false; });
    if (result != WindowResult::Done)
        throw Chyba(withReason(QStringLiteral("Kopírování přerušeno!"), lastFailure));
}

void PhoneTransfers::MovePhoneEntry() {
    requirePhoneFolder();
    link.moveRequest = true;
    TransferJob job;
    job.pcPath = host.pcPath();
    int result = 0;
    withCleanUp([&] { result = run(job); }, [&] { link.moveRequest = false; });
    if (result == WindowResult::Done)
        return;
    if (result == WindowResult::PathTooLong)
        throw Chyba(LanguageText(LangLine::PhonePathTooLong));
    throw Chyba(withReason(LanguageText(LangLine::TransferCancelled), lastFailure));
}

void PhoneTransfers::CreatePhoneFolder(const QString& name) {
    if (name.isEmpty())
        return;
    requirePhoneFolder();
    link.transferName = name;
    link.newFolderRequest = true;
    TransferJob job;
    job.pcPath = host.pcPath();
    int result = 0;
    withCleanUp([&] { result = run(job); }, [&] { link.newFolderRequest = false; });
    if (result == WindowResult::Done) {
        host.phonePathChanged();
        return;
    }
    throw Chyba(withReason(LanguageText(LangLine::TransferCancelled), lastFailure));
}
