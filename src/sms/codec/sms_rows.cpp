// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/sms_rows.h"

#include "sms/codec/text2pdu.h"

#include <QHash>
#include <QMap>

namespace {

// The three characters after the seconds (the time zone of a time stamp, a
// filler after the time of reading) are not shown.
constexpr qsizetype DateTail = 3;

struct Part {
    int index = 0;
    QString text;
    bool unreadable = false;
};

// The parts of one longer message collected so far.
struct Joined {
    qsizetype row = 0;
    int count = 0;
    QMap<int, Part> parts;  // by part number
};

SmsRow rowOfMessage(const SmsListEntry& entry, const DecodedSms& sms, const TText2pdu& codec) {
    SmsRow row;
    row.indexes = {entry.index};
    row.status = entry.status;
    if (!sms.outgoing && sms.dateTime.size() >= DateTail)
        row.date = sms.dateTime.chopped(DateTail);
    row.number = sms.number;
    row.text = codec.MojeCZ(sms.text);
    row.unreadable = !sms.ok();
    // Nothing could be decoded at all: the PDU itself is what was read.
    if (row.unreadable && row.text.isEmpty() && row.number.isEmpty())
        row.text = entry.pdu;
    return row;
}

void fillJoinedRow(SmsRow& row, const Joined& joined) {
    row.indexes.clear();
    row.text.clear();
    row.incomplete = false;
    row.unreadable = false;
    for (int number = 1; number <= joined.count; ++number) {
        const auto part = joined.parts.constFind(number);
        if (part == joined.parts.cend()) {
            row.text += MissingPart;
            row.incomplete = true;
            continue;
        }
        row.indexes.append(part->index);
        row.text += part->text;
        row.unreadable = row.unreadable || part->unreadable;
    }
}

QString joinKey(const DecodedSms& sms) {
    return QStringLiteral("%1/%2/%3").arg(sms.concatenation->reference).arg(sms.concatenation->count).arg(sms.number);
}

}  // namespace

QString SmsRow::indexCaption() const {
    QStringList numbers;
    for (const int index : indexes)
        numbers.append(QString::number(index));
    return numbers.join(QStringLiteral(", "));
}

QStringList SmsRow::cells() const { return {indexCaption(), date, name, number, text}; }

QList<SmsRow> SmsRowsFromEntries(const QList<SmsListEntry>& entries) {
    const TText2pdu codec;
    QList<SmsRow> rows;
    QHash<QString, Joined> longMessages;
    for (const SmsListEntry& entry : entries) {
        const DecodedSms sms = codec.smstotext(entry.pdu);
        SmsRow row = rowOfMessage(entry, sms, codec);
        if (!sms.concatenation || sms.concatenation->count < 2) {
            rows.append(row);
            continue;
        }
        const QString key = joinKey(sms);
        auto joined = longMessages.find(key);
        if (joined != longMessages.end() && joined->parts.contains(sms.concatenation->part)) {
            rows.append(row);  // the same part again: not the same message
            continue;
        }
        if (joined == longMessages.end()) {
            joined = longMessages.insert(key, Joined{rows.size(), sms.concatenation->count, {}});
            rows.append(row);
        }
        joined->parts.insert(sms.concatenation->part, Part{entry.index, row.text, row.unreadable});
        fillJoinedRow(rows[joined->row], *joined);
    }
    return rows;
}
