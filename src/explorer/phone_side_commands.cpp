/*
 * Carries out the phone-side pane commands by setting fields of the shared link state and calling
 * the transfer starters, waiting in a local event loop for each phone listing it needs. Copies in
 * either direction recurse through folders, entering and leaving phone folders and moving the
 * computer pane's folder as they go. RunCopy wraps the multi-step commands: it resets the
 * overwrite answers, collects the names not copied, catches stops and errors, returns both panes
 * to their starting folders and lists them anew, then reports. A StopCommand ends work quietly; a
 * Chyba is kept past the relisting and then rethrown.
 */
#include "explorer/phone_side_commands.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/command_busy.h"
#include "explorer/computer_files.h"
#include "explorer/computer_pane.h"
#include "explorer/explorer_texts.h"
#include "explorer/pane_list.h"
#include "explorer/path_bar.h"
#include "explorer/pc_folder.h"
#include "explorer/phone_pane.h"
#include "link/link_engine.h"
#include "link/link_state.h"
#include "obex/codec/local_file_name.h"
#include "obex/phone_transfers.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace {

// Ends a command without a further message: the user cancelled, the window
// is closing, or the link went offline (its error path has said so).
struct StopCommand {};

// Names are compared case-folded, so "A.txt" and "a.txt" count as the same entry in every
// existence check.
QString Folded(const QString& name) { return name.toCaseFolded(); }

}  // namespace

PhoneSideCommands::PhoneSideCommands(LinkState& link, LinkEngine& engine, PhoneTransfers& transfers,
                                     ComputerPane& pcPane, PhonePane& moPane, const CommandBusy& busy)
    : link(link), engine(engine), transfers(transfers), pcPane(pcPane), moPane(moPane), busy(busy) {}

void PhoneSideCommands::StopIfAsked() const {
    // Checked before each entry, so a cancel or a closed port stops a copy between entries.
    if (busy.cancelRequested() || !engine.port.Connected())
        throw StopCommand{};
}

// Reads the list's items rather than the model, so it reflects whatever listing the list last
// drew.
QSet<QString> PhoneSideCommands::PhoneNames() const {
    QSet<QString> names;
    for (int i = 0; i < moPane.ListMO->topLevelItemCount(); ++i) {
        const PaneRow row = PaneList::RowOf(moPane.ListMO->topLevelItem(i));
        if (row.kind != RowKind::Parent)
            names.insert(Folded(row.entryName()));
    }
    return names;
}

bool PhoneSideCommands::SafePhoneName(const QString& name) {
    // A name from the phone becomes a computer path: it must stay a plain
    // name inside the chosen folder.
    if (LocalFileNameProblem(name).isEmpty())
        return true;
    // Refused names are shown together once the command has ended.
    notCopied << name;
    return false;
}

// Ends when a new listing is shown, the port closes or a new session begins, checked each time the
// pane shows a listing or the link changes. Each of those signals restarts the silence timer, so a
// timeout needs listingSilenceMs with neither.
void PhoneSideCommands::WaitForPhoneListing() {
    const std::uint64_t session = engine.session();
    const int before = moPane.ListingsShown();
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    QObject::connect(&silence, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto look = [&] {
        silence.start(listingSilenceMs);  // every reply is news
        if (moPane.ListingsShown() != before || !engine.port.Connected() || engine.session() != session)
            loop.quit();
    };
    const QMetaObject::Connection shown = QObject::connect(&moPane, &PhonePane::listingShown, &loop, look);
    const QMetaObject::Connection news = QObject::connect(&engine, &LinkEngine::linkChanged, &loop, look);
    silence.start(listingSilenceMs);
    loop.exec();
    // The connections are removed because look captures locals of this call, and later signals
    // must not reach it.
    QObject::disconnect(shown);
    QObject::disconnect(news);
    if (moPane.ListingsShown() != before)
        return;
    if (!engine.port.Connected())
        throw StopCommand{};
    throw Chyba(LanguageText(LangLine::TransferCancelled));
}

void PhoneSideCommands::ListPhoneFolder() {
    moPane.ListFolder(link.moPath);
    WaitForPhoneListing();
}

void PhoneSideCommands::EnterPhoneFolder(const QString& name) {
    moPane.EnterSubfolder(name);
    WaitForPhoneListing();
}

bool PhoneSideCommands::Overwrite(const QString& question) {
    // After NoToAll, skipExisting answers No at once. After YesToAll, lastAnswer keeps that
    // answer, so later calls return true without asking. Any answer outside the four stops the
    // command.
    if (skipExisting)
        return false;
    const ChoiceAnswer answer = askPerItem ? Prompt::current().askChoice(question) : lastAnswer;
    lastAnswer = answer;
    switch (answer) {
    case ChoiceAnswer::Yes: return true;
    case ChoiceAnswer::YesToAll: askPerItem = false; return true;
    case ChoiceAnswer::No: return false;
    case ChoiceAnswer::NoToAll:
        askPerItem = false;
        skipExisting = true;
        return false;
    default: throw StopCommand{};
    }
}

template <typename Work>
void PhoneSideCommands::RunCopy(QString pcFolder, Work work) {
    // The answers and the uncopied names are reset at both ends, so one command's choices never
    // carry into the next; startPhone holds the path before the work moves it.
    askPerItem = true;
    skipExisting = false;
    notCopied.clear();
    const QStringList startPhone = link.moPath;
    std::optional<Chyba> failure;
    try {
        work();
    } catch (const StopCommand&) {
    } catch (const Chyba& error) {
        failure = error;
    }
    askPerItem = true;
    skipExisting = false;
    link.transferName.clear();

    // Both panes back in the folders the command started from, listed anew.
    pcPane.PCFolderListing(pcFolder);
    // A stop during this relisting is ignored, and its error is kept only when the work itself did
    // not fail, so the first error is the one reported.
    if (engine.port.Connected()) {
        try {
            moPane.ListFolder(startPhone);
            WaitForPhoneListing();
        } catch (const StopCommand&) {
        } catch (const Chyba& error) {
            if (!failure)
                failure = error;
        }
    } else {
        link.moPath = startPhone;
        // moDepth is one more than the number of components: the path mmc, Pictures gives 3.
        link.moDepth = static_cast<std::int32_t>(startPhone.size()) + 1;
        moPane.sMOCesta->setText(PhonePane::PathText(startPhone));
    }
    if (!notCopied.isEmpty())
        Prompt::current().showInfo(ExplorerText::NotCopied(notCopied.join(QLatin1Char('\n'))));
    // Thrown only after both panes are back and the uncopied names have been shown.
    if (failure)
        throw *failure;
}

// --- Computer to phone -------------------------------------------------------

void PhoneSideCommands::CopyToPhone(QString pcFolder, const QList<PaneRow>& rows) {
    RunCopy(pcFolder, [&] {
        // Read once, from the folder the copy starts in, before any upload.
        const QSet<QString> names = PhoneNames();
        for (const PaneRow& row : rows) {
            StopIfAsked();
            const QString path = JoinPath(pcFolder, row.entryName());
            const QFileInfo entry(path);
            // Links are never followed; they, and rows whose kind no longer matches the disk, go
            // to notCopied.
            if (entry.isSymLink()) {
                notCopied << path;
            } else if (row.kind == RowKind::Folder && entry.isDir()) {
                // Set again before each entry, because copying a folder moves the computer pane's
                // folder into its subfolders.
                pcPane.pcPath = pcFolder;
                CopyFolderToPhone(WithFinalSlash(path), row.entryName());
            } else if (row.kind == RowKind::File && entry.isFile()) {
                pcPane.pcPath = pcFolder;
                UploadFile(row.entryName(), names);
            } else {
                notCopied << path;
            }
        }
    });
}

// Expects CreatePhoneFolder to leave the phone inside the new folder. It then copies subfolders
// before files, recursing, and saves and restores the computer pane's folder at each level.
void PhoneSideCommands::CopyFolderToPhone(const QString& localFolder, const QString& name) {
    const QString parentFolder = pcPane.pcPath;
    const QStringList parentPath = link.moPath;
    const int listingsBefore = moPane.ListingsShown();
    link.transferName = name;
    transfers.CreatePhoneFolder(name);
    // Nothing may go into the parent folder: the copy goes on only inside
    // the new one.
    if (link.moPath != parentPath + QStringList{name})
        throw Chyba(LanguageText(LangLine::FolderNotCreated));
    // Without a listing brought by the creation, the new folder is listed, so that PhoneNames
    // reads it and not the parent.
    if (moPane.ListingsShown() == listingsBefore)
        ListPhoneFolder();
    const QSet<QString> names = PhoneNames();

    const FolderContents contents = ReadFolderForCopy(localFolder);
    for (const QString& skipped : contents.skipped)
        notCopied << JoinPath(localFolder, skipped);
    for (const QString& sub : contents.folders) {
        StopIfAsked();
        pcPane.pcPath = localFolder;
        CopyFolderToPhone(WithFinalSlash(JoinPath(localFolder, sub)), sub);
    }
    for (const QString& file : contents.files) {
        StopIfAsked();
        pcPane.pcPath = localFolder;
        UploadFile(file, names);
    }
    // Back in the parent without a listing: the next transfer walks the
    // whole path anyway.
    moPane.LeaveSubfolder(false);
    pcPane.pcPath = parentFolder;
}

void PhoneSideCommands::UploadFile(const QString& name, const QSet<QString>& phoneNames) {
    // The question names the phone path: a.jpg in mmc, Pictures is asked about as
    // mmc\Pictures\a.jpg.
    if (phoneNames.contains(Folded(name)) &&
        !Overwrite(PhonePane::PathText(link.moPath) + name + LanguageText(LangLine::AlreadyExistsOverwrite)))
        return;
    // The upload replaces a phone file of that name only once the new one
    // is complete.
    link.linkReady = true;
    // The request goes through the link state; the flags and the name are set before the starter
    // is called without arguments.
    link.uploadRequest = true;
    link.uploadFileName = name;
    transfers.NahratSoubor();
}

// --- Phone to computer -------------------------------------------------------

void PhoneSideCommands::CopyToComputer(QString pcFolder, const QList<PaneRow>& rows) {
    RunCopy(pcFolder, [&] {
        for (const PaneRow& row : rows) {
            StopIfAsked();
            const QString name = row.entryName();
            if (!SafePhoneName(name))
                continue;
            // A "[..]" row matches neither branch and is skipped.
            if (row.kind == RowKind::Folder)
                CopyPhoneSubfolder(name, pcFolder);
            else if (row.kind == RowKind::File)
                DownloadFile(name, pcFolder);
        }
    });
}

void PhoneSideCommands::CopyPhoneFolderToComputer(const QString& localFolder) {
    // The rows are copied first, because entering subfolders below makes the list show other rows.
    QList<PaneRow> rows;
    for (int i = 0; i < moPane.ListMO->topLevelItemCount(); ++i)
        rows << PaneList::RowOf(moPane.ListMO->topLevelItem(i));
    for (const PaneRow& row : rows) {
        StopIfAsked();
        const QString name = row.entryName();
        if (row.kind == RowKind::Parent || !SafePhoneName(name))
            continue;
        if (row.kind == RowKind::Folder)
            CopyPhoneSubfolder(name, localFolder);
        else
            DownloadFile(name, localFolder);
    }
}

void PhoneSideCommands::CopyPhoneSubfolder(const QString& name, const QString& localParent) {
    const QString local = JoinPath(localParent, name);
    // mkdir's result is ignored; the check below accepts a folder that was already there and
    // refuses a file or a link of that name.
    QDir().mkdir(local);  // an existing folder is no error
    if (!QFileInfo(local).isDir() || QFileInfo(local).isSymLink())
        throw Chyba(LanguageText(LangLine::FolderNotCreated));
    // Waits for the subfolder's listing, which the recursive call then reads from the list.
    EnterPhoneFolder(name);
    CopyPhoneFolderToComputer(WithFinalSlash(local));
    // Back in the parent without a listing: its rows were taken before.
    moPane.LeaveSubfolder(false);
}

void PhoneSideCommands::DownloadFile(const QString& name, const QString& localFolder) {
    // The file system decides whether the file exists (hidden files too);
    // a download replaces it only once the new file is complete.
    if (EntryExists(JoinPath(localFolder, name)) && !Overwrite(name + LanguageText(LangLine::AlreadyExistsOverwrite)))
        return;
    pcPane.pcPath = localFolder;
    transfers.DownloadToPC(name);
}

// --- Delete, rename, new folder ---------------------------------------------

void PhoneSideCommands::Delete(const QList<PaneRow>& rows) {
    // Runs inside RunCopy for its stops, error reporting and relisting; the folder passed is the
    // computer pane's current one, so that pane stays where it is.
    RunCopy(pcPane.pcPath, [&] {
        for (const PaneRow& row : rows) {
            StopIfAsked();
            link.deleteName = row.entryName();
            transfers.DeletePhoneEntry();
        }
        // A folder the phone would not remove may still be listed: every
        // name is checked in a fresh listing.
        ListPhoneFolder();
        const QSet<QString> names = PhoneNames();
        QStringList remaining;
        // Deleting a and b while b is still listed gives a single line: b, followed by the
        // cannot-delete text.
        for (const PaneRow& row : rows)
            if (names.contains(Folded(row.entryName())))
                remaining << row.entryName() + LanguageText(LangLine::CannotDelete);
        if (!remaining.isEmpty())
            throw Chyba(remaining.join(QLatin1Char('\n')));
    });
    link.deleteName.clear();
}

void PhoneSideCommands::Rename(const PaneRow& row, const QString& newName) {
    const QString oldName = row.entryName();
    // A change of letter case alone passes even though the folded name is listed: a.txt to A.txt.
    if (Folded(newName) != Folded(oldName) && PhoneNames().contains(Folded(newName)))
        throw Chyba(ExplorerText::NameExists(newName));
    link.moveSourceName = oldName;
    link.moveTargetName = newName;
    // Not wrapped in RunCopy: nothing is listed anew, and an error from the transfer reaches the
    // caller unchanged.
    transfers.MovePhoneEntry();
}

void PhoneSideCommands::NewFolder(const QString& name) {
    if (PhoneNames().contains(Folded(name)))
        throw Chyba(ExplorerText::NameExists(name));
    link.transferName = name;
    try {
        transfers.CreatePhoneFolder(name);
    } catch (...) {
        // transferName is cleared whether the creation succeeds or throws, so no later transfer
        // sees it.
        link.transferName.clear();
        throw;
    }
    link.transferName.clear();
}
