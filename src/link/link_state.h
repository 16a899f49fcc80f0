// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/phone_path.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class ConnectDialogHandle;
class TransferDialogHandle;

// The steps of `opStep` on the main step timer (LinkEngine's `Timer`); the
// transfer dialog's `Timer1` shares the first five (TransferStep).
namespace LinkStep {
constexpr std::uint8_t Idle = 0;           // the step timer stops itself
constexpr std::uint8_t FirstCommand = 1;   // "+++", a pause, "AT^SQWE=0"
constexpr std::uint8_t SecondCommand = 2;  // "AT^SQWE=3"
constexpr std::uint8_t Connect = 3;        // the OBEX CONNECT request
constexpr std::uint8_t FolderWalk = 4;     // one SETPATH of the walk down `moPath`
constexpr std::uint8_t GetListing = 5;     // the GET folder-listing request
constexpr std::uint8_t PortOnly = 66;     // connecting without the file explorer
// The memory-size queries: free bytes and the second figure of each memory.
constexpr std::uint8_t MmcFreeBytes = 90;
constexpr std::uint8_t MmcSecondFigure = 91;
constexpr std::uint8_t UserFreeBytes = 92;
constexpr std::uint8_t UserSecondFigure = 93;
}  // namespace LinkStep

// The state the link shares with everything that talks to the phone. One
// object, owned by the main window and handed to those who need it.
struct LinkState {
    // The step of the running operation (see LinkEngine's step table).
    std::uint8_t opStep = 0;
    // The previous command has been answered (or given up on): the next step
    // may send.
    bool linkReady = true;
    // A memory-size query or a listing is outstanding.
    bool replyPending = false;
    // AT commands sent while connecting without any byte received since.
    std::int32_t noReplyCount = 0;
    // Set while the connecting dialog is shown.
    ConnectDialogHandle* connectDialog = nullptr;
    // Set while a transfer dialog is shown: sends and receives then go
    // through its channel and its watchdog.
    TransferDialogHandle* transferDialog = nullptr;
    // Free bytes of the current phone memory.
    std::int64_t memoryFreeBytes = 0;

    // The phone folder; setPathIndex the next component the SETPATH walk
    // enters.
    PhonePath moPath;
    std::int32_t setPathIndex = 0;
};
