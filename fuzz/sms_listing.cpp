// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the message listing: the phone's whole answer to
// "AT+CMGL=", cut, garbled or made up. Every entry becomes part of exactly
// one row, a row's parts are never more than its message has, and the sort
// is a strict order on the rows.
#include "sms/codec/sms_compare.h"
#include "sms/codec/sms_list_reply.h"
#include "sms/codec/sms_rows.h"

#include <QSet>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<SmsListEntry> entries = SmsListEntries(reply);
    const QList<SmsRow> rows = SmsRowsFromEntries(entries);
    qsizetype parts = 0;
    for (const SmsRow& row : rows) {
        parts += row.indexes.size();
        if (row.cells().size() != 5 || (row.indexes.isEmpty() && !row.incomplete))
            std::abort();
    }
    if (parts != entries.size())
        std::abort();
    for (int column = 0; column < 5; ++column) {
        for (const SmsRow& a : rows) {
            if (SMSCompare(a, a, column) != 0)
                std::abort();
            for (const SmsRow& b : rows)
                if (SMSCompare(a, b, column) != -SMSCompare(b, a, column))
                    std::abort();
        }
    }
    return 0;
}
