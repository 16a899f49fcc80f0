// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/engine/sms_backup_file.h"

#include "common/whole_file_write.h"

#include <QSaveFile>

QString WriteSmsBackup(const QString& path, const QList<QStringList>& rows, BackupFormat format) {
    QSaveFile file(path);
    if (!OpenWholeFileWrite(file))
        return file.errorString();
    const QByteArray bytes = BackupBytes(rows, format);
    // A short write counts as a failure too. Without commit, QSaveFile drops its temporary file,
    // so any earlier file at path stays as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}
