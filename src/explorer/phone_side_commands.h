#pragma once
#include "common/prompt.h"
#include "explorer/phone_commands.h"

#include <QStringList>
#include <QSet>

class CommandBusy;
class ComputerPane;
class LinkEngine;
class PhonePane;
class PhoneTransfers;
struct LinkState;

// The phone side of the pane commands: copies in both directions, file by
// file and folder by folder with the overwrite question, and delete, rename
// and new folder, each phone entry through its own transfer dialog. Between
// entries the phone pane is listed and waited for; a copy that ends early
// leaves both panes in the folders it started from.
class PhoneSideCommands : public PhoneCommands {
public:
    PhoneSideCommands(LinkState& link, LinkEngine& engine, PhoneTransfers& transfers, ComputerPane& pcPane,
                      PhonePane& moPane, const CommandBusy& busy);

    void CopyToPhone(QString pcFolder, const QList<PaneRow>& rows) override;
    void CopyToComputer(QString pcFolder, const QList<PaneRow>& rows) override;
    void Delete(const QList<PaneRow>& rows) override;
    void Rename(const PaneRow& row, const QString& newName) override;
    void NewFolder(const QString& name) override;

    // The overwrite question's state within one copy command.
    bool askPerItem = true;
    bool skipExisting = false;
    ChoiceAnswer lastAnswer = ChoiceAnswer::Cancel;

    // How long a phone listing may stay silent before the command gives up.
    int listingSilenceMs = 30000;

private:
    template <typename Work>
    void RunCopy(QString pcFolder, Work work);
    void CopyFolderToPhone(const QString& localFolder, const QString& name);
    void UploadFile(const QString& name, const QSet<QString>& phoneNames);
    void CopyPhoneFolderToComputer(const QString& localFolder);
    // Copies the phone subfolder `name` into a folder of that name in
    // `localParent`.
    void CopyPhoneSubfolder(const QString& name, const QString& localParent);
    void DownloadFile(const QString& name, const QString& localFolder);
    // Whether an existing file is to be replaced; throws to end the command
    // on "cancel".
    bool Overwrite(const QString& question);
    void EnterPhoneFolder(const QString& name);
    void ListPhoneFolder();
    void WaitForPhoneListing();
    void StopIfAsked() const;
    // The names of the phone list's entries, without regard to case.
    QSet<QString> PhoneNames() const;
    bool SafePhoneName(const QString& name);

    LinkState& link;
    LinkEngine& engine;
    PhoneTransfers& transfers;
    ComputerPane& pcPane;
    PhonePane& moPane;
    const CommandBusy& busy;
    // Entries not copied (links, special files, names unfit for the
    // computer), told to the user once the command ends.
    QStringList notCopied;
};
