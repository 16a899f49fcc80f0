// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/sms_backup_formats.h"

QByteArray BackupBytes(const QList<QStringList>& rows, BackupFormat format) {
    return format == BackupFormat::Csv ? CsvTable(rows) : BiffWorksheet(rows);
}

// The suffix is matched without regard to case: "zaloha.XLS" stays as it is, and "zaloha" becomes
// "zaloha.xls".
QString BackupFileName(const QString& chosen, BackupFormat format) {
    const QString suffix = format == BackupFormat::Csv ? QStringLiteral(".csv") : QStringLiteral(".xls");
    return chosen.endsWith(suffix, Qt::CaseInsensitive) ? chosen : chosen + suffix;
}
