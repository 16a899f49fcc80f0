// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/prompt.h"
#include "explorer/core/pane_rows.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class PhoneCommandHost;
class PhoneFolderModel;

// The phone side of the pane commands without any widget: copies in both
// directions, file by file and folder by folder with the five-answer
// overwrite question, and delete, rename and new folder, each phone entry
// through its own transfer. Between entries the phone folder is listed and
// waited for; a copy that ends early leaves both panes in the folders it
// started from. Rows are the snapshot taken when the user confirmed; folders
// are taken by value.
class PhoneFileCommands {
public:
    PhoneFileCommands(PhoneCommandHost& host, const PhoneFolderModel& folder);

    // Copies computer entries of `pcFolder` into the current phone folder.
    void CopyToPhone(const QString& pcFolder, const QList<PaneRow>& rows);
    // Copies phone entries of the current phone folder into `pcFolder`.
    void CopyToComputer(const QString& pcFolder, const QList<PaneRow>& rows);
    // Deletes the entries; `pcFolder` is listed again afterwards.
    void Delete(const QString& pcFolder, const QList<PaneRow>& rows);
    void Rename(const PaneRow& row, const QString& newName);
    void NewFolder(const QString& name);

    // The overwrite question's state within one copy command.
    bool askPerItem = true;
    bool skipExisting = false;
    ChoiceAnswer lastAnswer = ChoiceAnswer::Cancel;

private:
    template <typename Work>
    void RunCopy(const QString& pcFolder, Work work);
    void CopyFolderToPhone(const QString& localFolder, const QString& name);
    void UploadFile(const QString& localFolder, const QString& name, const QSet<QString>& phoneNames);
    void CopyPhoneFolderToComputer(const QString& localFolder);
    // Copies the phone subfolder `name` into a folder of that name in
    // `localParent`.
    void CopyPhoneSubfolder(const QString& name, const QString& localParent);
    void DownloadFile(const QString& name, const QString& localFolder);
    // Whether an existing file is to be replaced; stops the command on
    // "cancel".
    bool Overwrite(const QString& question);
    void StopIfAsked() const;
    bool SafePhoneName(const QString& name);

    PhoneCommandHost& host;
    const PhoneFolderModel& folder;
    // Entries not copied (links, special files, names unfit for the
    // computer), told to the user once the command ends.
    QStringList notCopied;
};
