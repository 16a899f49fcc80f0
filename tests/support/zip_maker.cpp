// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/zip_maker.h"

#include <QFile>
#include <zip.h>

bool MakeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& members, bool store) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, data] : members) {
        // libzip reads the buffer when the archive is closed; `members`
        // outlives that.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        // ZIP_FL_OVERWRITE makes a later member with the same name replace the earlier one instead
        // of failing.
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // When the add fails, libzip has not taken the source, so it is freed here. The
            // unfinished archive is then discarded.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (store)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // The result is true only if the archive was actually written at close.
    return zip_close(archive) == 0;
}
