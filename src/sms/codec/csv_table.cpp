// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/sms_backup_formats.h"

namespace {

// Quotes a field only if it holds a comma, quote, CR or LF, doubling each inner quote: a"b becomes
// "a""b".
QByteArray csvField(const QString& text) {
    QByteArray field = text.toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\r') && !field.contains('\n'))
        return field;
    field.replace("\"", "\"\"");
    return '"' + field + '"';
}

}  // namespace

// Cells are UTF-8 and each row ends in CRLF, including the last one. An empty row still yields a
// lone CRLF.
QByteArray CsvTable(const QList<QStringList>& rows) {
    QByteArray out;
    for (const QStringList& row : rows) {
        QList<QByteArray> fields;
        for (const QString& cell : row)
            fields.append(csvField(cell));
        out += fields.join(',') + "\r\n";
    }
    return out;
}
