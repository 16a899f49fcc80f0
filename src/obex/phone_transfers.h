// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "obex/transfer_request.h"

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

// The phone operation starters: each takes its request as a value, closes
// the main port, runs one transfer dialog, then reopens the port (unless the
// link went offline), also when it fails. A failure raises Chyba with the
// text for the user.
class PhoneTransfers {
public:
    PhoneTransfers(LinkState& state, LinkEngine& engine, TransferHost& host);

    // Copies a phone file of the phone folder to the computer, replacing a
    // file of that name there.
    void DownloadToPC(const DownloadRequest& request);
    // Uploads a computer file into the phone folder.
    void NahratSoubor(const UploadRequest& request);
    // Deletes an entry of the phone folder.
    void DeletePhoneEntry(const DeleteRequest& request);
    // Renames an entry of the phone folder.
    void MovePhoneEntry(const MoveRequest& request);
    // Creates a folder in the phone folder and enters it.
    void CreatePhoneFolder(const NewFolderRequest& request);

private:
    int run(const TransferJob& job);
    void requirePhoneFolder() const;

    LinkState& link;
    LinkEngine& engine;
    TransferHost& host;
    QString lastFailure;
    // An upload is running: a delete started meanwhile leaves the file it
    // replaces (the upload removes it once the new one is complete).
    bool uploading = false;
};
