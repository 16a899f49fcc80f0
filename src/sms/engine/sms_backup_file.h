// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sms/codec/sms_backup_formats.h"

#include <QString>

// Writes a backup of the message list to `path`: into a temporary file
// beside it, renamed into place only when every byte is written, so a
// failure leaves neither a partial file nor a damaged earlier backup.
// Returns an empty text on success, else what went wrong.
QString WriteSmsBackup(const QString& path, const QList<QStringList>& rows, BackupFormat format);
