// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <variant>

// What one transfer dialog is asked to do, as a value: one type per
// operation, carrying the names it needs. The phone folder it acts in is the
// link state's `moPath`.

// Copies the phone file `downloadFileName` to the computer: into `pcFolder`
// (ending with "/") under the phone's name, or to `localPath` when given.
struct DownloadRequest {
    QString downloadFileName;
    QString pcFolder;
    QString localPath;
};

// Copies the computer file `uploadFileName` of `pcFolder` (ending with "/")
// into the phone folder, replacing a phone file of that name once the new
// one is complete.
struct UploadRequest {
    QString uploadFileName;
    QString pcFolder;
};

// Deletes the file or folder `deleteName` of the phone folder.
struct DeleteRequest {
    QString deleteName;
};

// Renames `moveSourceName` of the phone folder to `moveTargetName`.
struct MoveRequest {
    QString moveSourceName;
    QString moveTargetName;
};

// Creates the folder `transferName` in the phone folder and enters it.
struct NewFolderRequest {
    QString transferName;
};

// For the command-line program: only list the phone folder (the link's
// listing sink receives it), or only read the two figures of both memories.
struct ListFolderRequest {};
struct MemoryFiguresRequest {};

using TransferRequest = std::variant<DownloadRequest, UploadRequest, DeleteRequest, MoveRequest, NewFolderRequest,
                                     ListFolderRequest, MemoryFiguresRequest>;
