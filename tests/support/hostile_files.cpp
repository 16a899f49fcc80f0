// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/hostile_files.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <sys/resource.h>
#include <zip.h>

namespace {

// Reads the peak resident set size of the whole process so far, which getrusage reports in
// kilobytes on Linux. The figure never falls, so only a rise between two readings tells anything.
long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A libzip source of zero bytes, produced as they are read.
struct Zeros {
    // Total number of zero bytes the member holds once inflated. Reads stop when offset reaches
    // it.
    zip_uint64_t size = 0;
    // How many zeros have been handed out since the last open. It is reset on each open, so libzip
    // may read the source again from the start.
    zip_uint64_t offset = 0;
    zip_error_t error{};
};

// The callback libzip drives for the member's data. It asks which commands are supported, stats
// the size, opens, reads chunk by chunk until a read returns 0, then closes. Each chunk is filled
// only when asked for, so the whole member is never held in memory.
zip_int64_t ZerosSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* zeros = static_cast<Zeros*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        zeros->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Hands out at most what remains. With size 10 and offset 8, a request for 4096 bytes
        // yields 2, and the next read yields 0, which ends the data.
        const zip_uint64_t n = std::min(length, zeros->size - zeros->offset);
        std::memset(data, 0, n);
        zeros->offset += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = zeros->size;
        stat->valid |= ZIP_STAT_SIZE;
        // Returning the structure's size tells libzip the stat was filled. Only the size field is
        // marked valid.
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&zeros->error, data, length);
    case ZIP_SOURCE_SUPPORTS:
        // The list ends with -1. Commands left out of it reach the default branch.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&zeros->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Sets the uncompressed size in the record at the first `signature`.
bool ClaimSize(QByteArray& archive, const QByteArray& signature, int sizeOffset, quint32 claimed) {
    const qsizetype at = archive.indexOf(signature);
    // The four-byte field must lie wholly inside the array. The result is false when the signature
    // is absent or the record is cut short.
    if (at < 0 || at + sizeOffset + 4 > archive.size())
        return false;
    // Zip header fields are little-endian.
    qToLittleEndian(claimed, archive.data() + at + sizeOffset);
    return true;
}

}  // namespace

long PeakMemoryGrowthKiB(const std::function<void()>& work) {
    // Only growth beyond the earlier peak counts. If the process once peaked higher, `work` may
    // use memory and still report 0.
    const long before = PeakKiB();
    work();
    return PeakKiB() - before;
}

bool MakeSparseFile(const QString& path, qint64 size) {
    QFile file(path);
    // The resize extends the just-truncated file without writing its contents. The result is false
    // if either the open or the resize fails.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

bool MakeZipBomb(const QString& path, const QByteArray& name, qint64 inflated, qint64 claimed) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    Zeros zeros;
    zeros.size = zip_uint64_t(inflated);
    zip_error_init(&zeros.error);
    zip_source_t* source = zip_source_function(archive, ZerosSource, &zeros);
    if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW) < 0) {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    // The source is read only while zip_close writes the archive, and `zeros` is still alive then.
    // On success zip_close frees the handle; on failure the handle remains and is discarded.
    const bool written = zip_close(archive) == 0;
    if (!written)
        zip_discard(archive);
    zip_error_fini(&zeros.error);
    // A negative claim keeps the truthful sizes libzip wrote.
    if (!written || claimed < 0)
        return written;
    // The lie goes into the local header and the central directory alike.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // By the zip format, the uncompressed size sits at offset 22 of a local file header and at
    // offset 24 of a central directory header. Only the first record of each kind is changed,
    // which covers the one member.
    if (!ClaimSize(bytes, "PK\x03\x04", 22, quint32(claimed)) || !ClaimSize(bytes, "PK\x01\x02", 24, quint32(claimed)))
        return false;
    // The changed bytes have the same length as the file, so writing them over its start replaces
    // everything without a truncation.
    return file.seek(0) && file.write(bytes) == bytes.size();
}
