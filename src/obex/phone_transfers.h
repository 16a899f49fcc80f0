#pragma once
#include <QString>

class LinkEngine;
class TransferEngine;
struct LinkState;
struct TransferJob;

// The main window (or the command-line program) as the transfer starters see
// it.
class TransferHost {
public:
    virtual ~TransferHost() = default;
    // The link is up: the main port is open (the command-line program has
    // no main port of its own open and is always up).
    virtual bool linkOnline() const = 0;
    // The computer pane's folder, ending with "/".
    virtual QString pcPath() const = 0;
    // Whether the phone folder is listed again after a delete: not while
    // further selected rows are still to be deleted.
    virtual bool listAfterDelete() const { return true; }
    // Whether the phone folder is listed again after an upload: not while a
    // folder's files or further selected files are still to come.
    virtual bool listAfterUpload() const { return true; }
    // Shows the transfer dialog for `engine`, runs `engine.FormCreate()`
    // and returns the dialog's result once the engine has finished.
    virtual int runTransfer(TransferEngine& engine) = 0;
    // The phone path changed (a new folder was entered).
    virtual void phonePathChanged() {}
};

// The phone operation starters: each closes the main port, runs one transfer
// dialog with one request flag set, then reopens the port (unless the link
// went offline), also when it fails. A failure raises Chyba with the text
// for the user.
class PhoneTransfers {
public:
    PhoneTransfers(LinkState& state, LinkEngine& engine, TransferHost& host);

    // Copies the phone file `name` of the phone folder into the computer
    // pane's folder, replacing a file of that name there.
    void DownloadToPC(const QString& name);
    // The same into `localPath` (a file name of its own).
    void DownloadToFile(const QString& name, const QString& localPath);
    // Uploads the computer pane's file `uploadFileName` into the phone
    // folder, replacing a phone file of that name once the new one is
    // complete.
    void NahratSoubor();
    // Deletes `deleteName` in the phone folder.
    void DeletePhoneEntry();
    // Renames `moveSourceName` to `moveTargetName` in the phone folder.
    void MovePhoneEntry();
    // Creates the folder `name` in the phone folder and enters it.
    void CreatePhoneFolder(const QString& name);

private:
    int run(const TransferJob& job);
    void requirePhoneFolder() const;

    LinkState& link;
    LinkEngine& engine;
    TransferHost& host;
    QString lastFailure;
};
