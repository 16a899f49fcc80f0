// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sms/codec/sms_list_reply.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One row of the message list: a message, or all the parts of a longer one
// joined in part order.
struct SmsRow {
    QList<int> indexes;  // the store indexes of its parts, in part order
    int status = -1;
    QString date;    // "dd.mm.yyyy hh:mm:ss"; empty for a stored outgoing message, which has none
    QString name;    // no number-to-name lookup is made: always empty
    QString number;
    QString text;
    bool unreadable = false;  // a PDU that could not be read whole: the cells hold what was read
    bool incomplete = false;  // parts of a longer message are missing: each shows as MissingPart

    // "5", or the parts' indexes joined by ", ".
    QString indexCaption() const;
    // The five cells of the list: index, date, name, number, text.
    QStringList cells() const;
};

// Stands in the text for a part of a longer message that was not listed.
inline const QString MissingPart = QStringLiteral("[…]");

// Decodes the listed entries into rows. Parts of a longer message are joined
// by their concatenation element (reference, part count, sender) into the row
// of the first part listed; a part listed twice stays a row of its own.
QList<SmsRow> SmsRowsFromEntries(const QList<SmsListEntry>& entries);
