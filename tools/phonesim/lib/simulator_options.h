// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "phone_storage.h"

namespace phonesim {

// Faults armed when the phone starts (main line). Reply and request numbers
// count from 1. Kinds are as FaultPlan names them ("AT+CMGS", "PUT").
struct FaultOptions {
    bool silent = false;
    QByteArray errorOn;      // answer "ERROR" to commands starting with this
    QByteArray cmsErrorOn;   // answer "+CMS ERROR: cmsError" to commands starting with this
    int cmsError = 500;
    int loseReply = 0;       // 0: none
    int truncateReply = 0;
    int truncateKeep = -1;   // -1: half
    int garbageReply = 0;
    int garbageCount = 8;
    int delayReply = 0;      // 0: none
    int delayReplyMs = 0;
    struct KindDelay {
        QByteArray kind;
        int ms = 0;
    };
    QList<KindDelay> delayKinds;
    struct Refusal {
        int nth = 1;
        quint8 code = 0xC3;
        QByteArray kind;     // empty: any OBEX request
    };
    QList<Refusal> refusals;
    qint64 dropAfter = -1;   // -1: never
    qint64 dropAfterReceived = -1;
    bool dropHangUp = false;
};

struct SimulatorOptions {
    QString root;             // empty: a demo tree in a temporary folder
    QString smsFile;          // empty: the default message store
    QString mainDevice;       // serve this device instead of a new pseudo-terminal
    QString installerDevice;
    QString mainLink;         // symbolic link to the main line's device
    QString installerLink;
    bool installerLine = true;
    int baud = 0;             // 0: no pacing
    int maxPacket = 0;        // 0: the client's maximum only
    int listingChunk = 1024;  // folder-listing bytes per response packet
    int replyGapMs = 10;      // pause between an AT command's echo and its result
    bool echoOff = false;     // the phone starts with its echo off, as after ATE0
    MemoryFigures mmc{256ll * 1024 * 1024, -1};
    MemoryFigures user{64ll * 1024 * 1024, -1};
    QString logFile;
    FaultOptions faults;
};

}  // namespace phonesim
