// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// Ends a command without a further message: the user cancelled, the window
// is closing, or the link went offline (its error path has said so).
struct CommandStopped {};

// The explorer as the phone-side commands see it: the phone, one transfer
// at a time (each in its own transfer dialog), and the panes they move.
// Every call may raise Chyba with a text for the user, or CommandStopped.
class PhoneCommandHost {
public:
    virtual ~PhoneCommandHost() = default;

    virtual bool Connected() const = 0;
    // Asked for by closing the window: the command stops before its next
    // entry.
    virtual bool CancelRequested() const = 0;

    // The phone pane's current folder, components from the memory root.
    virtual QStringList PhonePath() const = 0;
    // Goes to `folder` with a whole new listing and waits for it.
    virtual void ListPhoneFolder(const QStringList& folder) = 0;
    // Enters the subfolder `name` with a new listing and waits for it.
    virtual void EnterPhoneFolder(const QString& name) = 0;
    // Back in the parent folder without a listing: the next transfer walks
    // the whole path anyway.
    virtual void LeavePhoneFolder() = 0;
    // The phone pane shows `folder` again without asking the phone (the
    // link is down).
    virtual void ShowPhonePath(const QStringList& folder) = 0;
    // Lists `folder` in the computer pane and makes it current.
    virtual void ShowComputerFolder(const QString& folder) = 0;

    // Uploads the computer file `name` of `localFolder` into the phone
    // folder; a phone file of that name is replaced once the new one is
    // complete.
    virtual void Upload(const QString& localFolder, const QString& name) = 0;
    // Downloads the phone file `name` into `localFolder`, replacing a file
    // of that name there once the new one is complete.
    virtual void Download(const QString& name, const QString& localFolder) = 0;
    virtual void Delete(const QString& name) = 0;
    virtual void Rename(const QString& oldName, const QString& newName) = 0;
    // Creates the folder `name` in the phone folder and enters it.
    virtual void CreateFolder(const QString& name) = 0;
};
