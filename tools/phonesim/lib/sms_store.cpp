// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms_store.h"

#include <QFile>
#include <algorithm>

#include "sms_pdu.h"

namespace phonesim {

// Sorting here sets up the by-index order that add relies on to find the first free slot.
SmsStore::SmsStore(QList<SmsMessage> messages) : store(std::move(messages)) {
    std::sort(store.begin(), store.end(), [](const SmsMessage& a, const SmsMessage& b) { return a.index < b.index; });
}

std::optional<QList<SmsMessage>> SmsStore::parse(const QByteArray& text, QString* error) {
    QList<SmsMessage> messages;
    const QList<QByteArray> lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        // Trimming also drops a trailing carriage return, so files with CRLF line ends parse.
        const QByteArray line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // simplified folds runs of spaces and tabs into one space, so fields may be separated by
        // any whitespace.
        const QList<QByteArray> fields = line.simplified().split(' ');
        const auto fail = [&](const char* why) {
            *error = QStringLiteral("line %1: %2").arg(n + 1).arg(QLatin1String(why));
            return std::nullopt;
        };
        if (fields.size() != 3)
            return fail("expected \"<index> <status> <PDU>\"");
        bool ok = false;
        const int index = fields[0].toInt(&ok);
        if (!ok || index < 1 || index > Capacity)
            return fail("the index must be 1 to 150");
        const int status = fields[1].toInt(&ok);
        if (!ok || status < 0 || status > 3)
            return fail("the status must be 0 to 3");
        if (sms::tpduLength(fields[2]) < 0)
            return fail("the PDU is not hex text with its service-centre field");
        for (const SmsMessage& m : messages)
            if (m.index == index)
                return fail("the index is used twice");
        // The PDU is kept upper-case, as the line carries it; the list comes back in file order,
        // and the constructor sorts it.
        messages.append({index, SmsStatus(status), fields[2].toUpper()});
    }
    return messages;
}

std::optional<QList<SmsMessage>> SmsStore::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString why;
    auto messages = parse(file.readAll(), &why);
    if (!messages)
        *error = path + QStringLiteral(", ") + why;
    return messages;
}

QList<SmsMessage> SmsStore::messages() const {
    QMutexLocker lock(&mutex);
    return store;
}

QList<SmsMessage> SmsStore::list(int status) {
    QMutexLocker lock(&mutex);
    QList<SmsMessage> listed;
    for (SmsMessage& m : store) {
        if (status != 4 && int(m.status) != status)
            continue;
        // The copy is taken before the status changes, so an unread message is reported as unread
        // once and as read afterwards.
        listed.append(m);
        if (m.status == SmsStatus::ReceivedUnread)
            m.status = SmsStatus::ReceivedRead;
    }
    return listed;
}

std::optional<SmsMessage> SmsStore::read(int index) {
    QMutexLocker lock(&mutex);
    for (SmsMessage& m : store) {
        if (m.index != index)
            continue;
        const SmsMessage before = m;
        if (m.status == SmsStatus::ReceivedUnread)
            m.status = SmsStatus::ReceivedRead;
        return before;
    }
    return std::nullopt;
}

int SmsStore::add(SmsStatus status, const QByteArray& pdu) {
    QMutexLocker lock(&mutex);
    int index = 1;
    auto at = store.begin();
    // Because the store is sorted, the first index that differs from its position is the lowest
    // gap: with 1 to 5 and 7 held, the walk stops at 7 and returns 6, inserting before 7 to keep
    // the order.
    while (at != store.end() && at->index == index) {
        ++index;
        ++at;
    }
    // With slots 1 to 150 all used, the walk ends at 151.
    if (index > Capacity)
        return -1;
    store.insert(at, {index, status, pdu});
    return index;
}

bool SmsStore::remove(int index) {
    QMutexLocker lock(&mutex);
    return store.removeIf([index](const SmsMessage& m) { return m.index == index; }) > 0;
}

void SmsStore::removeByFlag(int flag) {
    QMutexLocker lock(&mutex);
    // Each flag removes everything a lower flag does and more: flag 2 removes read and sent
    // messages, and a flag of 0 or below removes nothing.
    store.removeIf([flag](const SmsMessage& m) {
        switch (m.status) {
        case SmsStatus::ReceivedRead: return flag >= 1;
        case SmsStatus::StoredSent: return flag >= 2;
        case SmsStatus::StoredUnsent: return flag >= 3;
        case SmsStatus::ReceivedUnread: return flag >= 4;
        }
        return false;
    });
}

int SmsStore::count() const {
    QMutexLocker lock(&mutex);
    return int(store.size());
}

}  // namespace phonesim
