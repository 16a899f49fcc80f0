// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/sms_list_reply.h"

#include <optional>

namespace {

const QByteArray EntryPrefix = "+CMGL:";

// Lines that are not a message's PDU: result codes and unsolicited notices
// ("+CMTI: ...", "RING"), and the echo of a command line. A PDU is hex
// digits; a garbled one is still taken as the PDU, so that its row shows what
// could be read of it.
bool isPduLine(const QByteArray& line) {
    if (line.isEmpty() || line.startsWith('+') || line.toUpper().startsWith("AT"))
        return false;
    static const QByteArray results[] = {"OK", "ERROR", "RING", "NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE"};
    for (const QByteArray& result : results)
        if (line == result)
            return false;
    return true;
}

// The fields of an entry line, split on the commas outside double quotes: the
// alpha field may be a quoted name holding commas of its own.
QList<QByteArray> entryFields(const QByteArray& text) {
    QList<QByteArray> fields(1);
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.append(QByteArray());
        else
            fields.last().append(c);
    }
    return fields;
}

std::optional<SmsListEntry> entryOfLine(const QByteArray& line) {
    const QList<QByteArray> fields = entryFields(line.mid(EntryPrefix.size()));
    bool indexOk = false;
    SmsListEntry entry;
    entry.index = fields[0].trimmed().toInt(&indexOk);
    if (!indexOk || entry.index < 0)
        return std::nullopt;
    bool statusOk = false;
    if (fields.size() > 1)
        entry.status = fields[1].trimmed().toInt(&statusOk);
    if (!statusOk)
        entry.status = -1;
    return entry;
}

}  // namespace

QList<SmsListEntry> SmsListEntries(const QByteArray& reply) {
    QList<SmsListEntry> entries;
    bool awaitingPdu = false;
    QByteArray normalised = reply;
    normalised.replace('\r', '\n');
    for (const QByteArray& raw : normalised.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith(EntryPrefix)) {
            const std::optional<SmsListEntry> entry = entryOfLine(line);
            awaitingPdu = entry.has_value();
            if (entry)
                entries.append(*entry);
        } else if (awaitingPdu && isPduLine(line)) {
            entries.last().pdu = QString::fromLatin1(line);
            awaitingPdu = false;
        }
    }
    return entries;
}
