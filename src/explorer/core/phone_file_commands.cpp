// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/core/phone_file_commands.h"

#include "common/chyba.h"
#include "common/language_table.h"
#include "common/prompt.h"
#include "explorer/codec/favourite_records.h"
#include "explorer/core/computer_files.h"
#include "explorer/core/explorer_texts.h"
#include "explorer/core/pc_folder.h"
#include "explorer/core/phone_command_host.h"
#include "explorer/core/phone_folder_model.h"
#include "obex/codec/local_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// Every lookup in EntryNames below uses this case-folded form of a name.
QString Folded(const QString& name) { return name.toCaseFolded(); }

}  // namespace

PhoneFileCommands::PhoneFileCommands(PhoneCommandHost& host, const PhoneFolderModel& folder)
    : host(host), folder(folder) {}

// Checked before each entry. CommandStopped ends the command without a message through RunCopy's
// catch.
void PhoneFileCommands::StopIfAsked() const {
    if (host.CancelRequested() || !host.Connected())
        throw CommandStopped{};
}

bool PhoneFileCommands::SafePhoneName(const QString& name) {
    // A name from the phone becomes a computer path: it must stay a plain
    // name inside the chosen folder.
    if (LocalFileNameProblem(name).isEmpty())
        return true;
    // A refused name is only recorded for the closing note; the copy goes on with the next row.
    notCopied << name;
    return false;
}

bool PhoneFileCommands::Overwrite(const QString& question) {
    if (skipExisting)
        return false;
    // Once askPerItem is false, the earlier answer is reused without asking. For example,
    // answering YesToAll at the first clash makes every later clash return true at once. NoToAll
    // also sets skipExisting, so later calls return false before reaching the prompt.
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
    // Any other answer stops the whole command.
    default: throw CommandStopped{};
    }
}

// Resets the per-command answers and notes, remembers the phone folder, then runs the work. A stop
// ends the work silently, and a Chyba is held until both panes are restored. The flags are reset
// again afterwards, so the next command starts by asking per item.
template <typename Work>
void PhoneFileCommands::RunCopy(const QString& pcFolder, Work work) {
    askPerItem = true;
    skipExisting = false;
    notCopied.clear();
    const QStringList startPhone = host.PhonePath();
    std::optional<Chyba> failure;
    try {
        work();
    } catch (const CommandStopped&) {
    } catch (const Chyba& error) {
        failure = error;
    }
    askPerItem = true;
    skipExisting = false;

    // Both panes back in the folders the command started from, listed anew.
    host.ShowComputerFolder(pcFolder);
    // The phone is listed again only while connected; otherwise its pane just shows the starting
    // path. A listing error is kept only when the work raised none, so the first error is the one
    // rethrown.
    if (host.Connected()) {
        try {
            host.ListPhoneFolder(startPhone);
        } catch (const CommandStopped&) {
        } catch (const Chyba& error) {
            if (!failure)
                failure = error;
        }
    } else {
        host.ShowPhonePath(startPhone);
    }
    // The note about skipped names is shown before the held error is rethrown.
    if (!notCopied.isEmpty())
        Prompt::current().showInfo(ExplorerText::NotCopied(notCopied.join(QLatin1Char('\n'))));
    if (failure)
        throw *failure;
}

// --- Computer to phone -------------------------------------------------------

void PhoneFileCommands::CopyToPhone(const QString& pcFolder, const QList<PaneRow>& rows) {
    // The phone folder's names are read once, before the loop. Links, and rows whose entry no
    // longer matches their kind, are noted instead of copied.
    RunCopy(pcFolder, [&] {
        const QSet<QString> names = folder.EntryNames();
        for (const PaneRow& row : rows) {
            StopIfAsked();
            const QString path = JoinPath(pcFolder, row.entryName());
            const QFileInfo entry(path);
            if (entry.isSymLink())
                notCopied << path;
            else if (row.kind == RowKind::Folder && entry.isDir())
                CopyFolderToPhone(WithFinalSlash(path), row.entryName());
            else if (row.kind == RowKind::File && entry.isFile())
                UploadFile(pcFolder, row.entryName(), names);
            else
                notCopied << path;
        }
    });
}

void PhoneFileCommands::CopyFolderToPhone(const QString& localFolder, const QString& name) {
    const QStringList parentPath = host.PhonePath();
    // The listing count shows whether CreateFolder already listed the new folder; if it did not,
    // the folder is listed here so its names are current.
    const int listingsBefore = folder.ListingsDone();
    host.CreateFolder(name);
    // Nothing may go into the parent folder: the copy goes on only inside
    // the new one.
    if (host.PhonePath() != parentPath + QStringList{name})
        throw Chyba(LanguageText(LangLine::FolderNotCreated));
    if (folder.ListingsDone() == listingsBefore)
        host.ListPhoneFolder(host.PhonePath());
    const QSet<QString> names = folder.EntryNames();

    // This folder's skipped entries are noted by full path. Subfolders are copied before files,
    // and each level recurses into its subfolders before its own files are uploaded.
    const FolderContents contents = ReadFolderForCopy(localFolder);
    for (const QString& skipped : contents.skipped)
        notCopied << JoinPath(localFolder, skipped);
    for (const QString& sub : contents.folders) {
        StopIfAsked();
        CopyFolderToPhone(WithFinalSlash(JoinPath(localFolder, sub)), sub);
    }
    for (const QString& file : contents.files) {
        StopIfAsked();
        UploadFile(localFolder, file, names);
    }
    // Returns the phone pane to the parent, so the caller's loop goes on there.
    host.LeavePhoneFolder();
}

void PhoneFileCommands::UploadFile(const QString& localFolder, const QString& name,
                                   const QSet<QString>& phoneNames) {
    // The question names the phone folder through PhoneFavouritePath, followed by the file name. A
    // declined overwrite skips the upload.
    if (phoneNames.contains(Folded(name)) &&
        !Overwrite(PhoneFavouritePath(host.PhonePath()) + name + LanguageText(LangLine::AlreadyExistsOverwrite)))
        return;
    host.Upload(localFolder, name);
}

// --- Phone to computer -------------------------------------------------------

void PhoneFileCommands::CopyToComputer(const QString& pcFolder, const QList<PaneRow>& rows) {
    // Parent rows are neither Folder nor File, so they are passed over; unsafe names are noted and
    // skipped.
    RunCopy(pcFolder, [&] {
        for (const PaneRow& row : rows) {
            StopIfAsked();
            const QString name = row.entryName();
            if (!SafePhoneName(name))
                continue;
            if (row.kind == RowKind::Folder)
                CopyPhoneSubfolder(name, pcFolder);
            else if (row.kind == RowKind::File)
                DownloadFile(name, pcFolder);
        }
    });
}

void PhoneFileCommands::CopyPhoneFolderToComputer(const QString& localFolder) {
    // The rows of this folder as listed now: the copy moves the listing on.
    const QList<PaneRow> rows = folder.Rows();
    for (const PaneRow& row : rows) {
        StopIfAsked();
        const QString name = row.entryName();
        // "[..]" is skipped here explicitly, since these rows come straight from the phone
        // listing.
        if (row.kind == RowKind::Parent || !SafePhoneName(name))
            continue;
        if (row.kind == RowKind::Folder)
            CopyPhoneSubfolder(name, localFolder);
        else
            DownloadFile(name, localFolder);
    }
}

void PhoneFileCommands::CopyPhoneSubfolder(const QString& name, const QString& localParent) {
    const QString local = JoinPath(localParent, name);
    QDir().mkdir(local);  // an existing folder is no error
    // A link to a folder counts as not created, so nothing is downloaded through a link.
    if (!QFileInfo(local).isDir() || QFileInfo(local).isSymLink())
        throw Chyba(LanguageText(LangLine::FolderNotCreated));
    // Enters the phone subfolder, copies its rows into the local folder, then leaves.
    host.EnterPhoneFolder(name);
    CopyPhoneFolderToComputer(WithFinalSlash(local));
    // Back in the parent without a listing: its rows were taken before.
    host.LeavePhoneFolder();
}

void PhoneFileCommands::DownloadFile(const QString& name, const QString& localFolder) {
    // The file system decides whether the file exists (hidden files too);
    // a download replaces it only once the new file is complete.
    if (EntryExists(JoinPath(localFolder, name)) && !Overwrite(name + LanguageText(LangLine::AlreadyExistsOverwrite)))
        return;
    host.Download(name, localFolder);
}

// --- Delete, rename, new folder ---------------------------------------------

void PhoneFileCommands::Delete(const QString& pcFolder, const QList<PaneRow>& rows) {
    // Runs through RunCopy, so a stop or a failure still restores both panes.
    RunCopy(pcFolder, [&] {
        for (const PaneRow& row : rows) {
            StopIfAsked();
            host.Delete(row.entryName());
        }
        // A folder the phone would not remove may still be listed: every
        // name is checked in a fresh listing.
        host.ListPhoneFolder(host.PhonePath());
        const QSet<QString> names = folder.EntryNames();
        QStringList remaining;
        for (const PaneRow& row : rows)
            if (names.contains(Folded(row.entryName())))
                remaining << row.entryName() + LanguageText(LangLine::CannotDelete);
        // The Chyba thrown here is held by RunCopy and raised only after the panes are listed
        // again.
        if (!remaining.isEmpty())
            throw Chyba(remaining.join(QLatin1Char('\n')));
    });
}

void PhoneFileCommands::Rename(const PaneRow& row, const QString& newName) {
    const QString oldName = row.entryName();
    // A change of case alone skips the clash check, since both names fold to the same form.
    if (Folded(newName) != Folded(oldName) && folder.EntryNames().contains(Folded(newName)))
        throw Chyba(ExplorerText::NameExists(newName));
    host.Rename(oldName, newName);
}

void PhoneFileCommands::NewFolder(const QString& name) {
    // Any existing name that is equal after folding refuses the new folder.
    if (folder.EntryNames().contains(Folded(name)))
        throw Chyba(ExplorerText::NameExists(name));
    host.CreateFolder(name);
}
