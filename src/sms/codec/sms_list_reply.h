// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// One entry of the phone's answer to "AT+CMGL=" in PDU mode: the line
// "+CMGL: <index>,<stat>,[<alpha>],<length>" and the PDU line after it.
struct SmsListEntry {
    int index = 0;
    int status = -1;  // 0 received unread, 1 received read, 2 stored unsent, 3 stored sent
    QString pdu;      // empty when no PDU line followed the entry line
};

// The entries of a whole listing reply, read line by line. The echo of the
// command, the final result line and unsolicited lines a phone may send at
// any moment ("+CMTI: ...") are passed over wherever they fall; an entry line
// whose index is not a number is dropped.
QList<SmsListEntry> SmsListEntries(const QByteArray& reply);
