#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class ConnectDialogHandle;
class TransferDialogHandle;

// The values of `opStep` that more than one part of the program names.
namespace LinkStep {
constexpr std::uint8_t FirstCommand = 1;  // "+++", a pause, "AT^SQWE=0"
constexpr std::uint8_t Connect = 3;       // the OBEX CONNECT request
constexpr std::uint8_t GetListing = 5;    // the GET folder-listing request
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
    // Folder-listing bytes collected until the end marker.
    QByteArray listingBuffer;
    // AT reply text collected on the SMS tab.
    QByteArray smsBuffer;
    // Free bytes of the current phone memory.
    std::int64_t memoryFreeBytes = 0;

    // The phone folder: its components from the memory root ("mmc", "user")
    // down, empty at the phone's top level; moDepth is their number plus 1;
    // setPathIndex the next component the SETPATH walk enters.
    QStringList moPath;
    std::int32_t moDepth = 1;
    std::int32_t setPathIndex = 0;

    // Whether the phone's line carries OBEX packets (from the CONNECT request
    // on) or AT text (from an AT command or "+++" on). Only AT text is
    // searched for "ERROR": OBEX data may hold those letters, in a file name
    // for instance.
    bool lineInObexMode = false;

    // Transfer requests: which operation the transfer dialog is to run, and
    // the names it needs.
    bool downloadRequest = false;
    bool uploadRequest = false;
    bool deleteRequest = false;
    bool moveRequest = false;
    bool newFolderRequest = false;
    QString downloadFileName;
    QString uploadFileName;
    QString deleteName;
    QString moveSourceName;
    QString moveTargetName;
    QString transferName;
};
