#include "installer/codec/manifest_member.h"

#include <QFile>
#include <memory>
#include <zip.h>

namespace {

const QByteArray ManifestName = "META-INF/MANIFEST.MF";

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct MemberCloser {
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};

std::optional<zip_uint64_t> FindManifest(zip_t* archive) {
    std::optional<zip_uint64_t> found;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* stored = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!stored)
            continue;
        const QByteArray name(stored);
        if (name == ManifestName)
            return zip_uint64_t(i);
        if (!found && QByteArray(name).replace('\\', '/').compare(ManifestName, Qt::CaseInsensitive) == 0)
            found = zip_uint64_t(i);
    }
    return found;
}

}  // namespace

std::optional<QByteArray> ReadManifestMember(const QString& archivePath) {
    int error = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return std::nullopt;
    const std::optional<zip_uint64_t> index = FindManifest(archive.get());
    if (!index)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), *index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(MaxManifestSize))
        return std::nullopt;
    const std::unique_ptr<zip_file_t, MemberCloser> member(zip_fopen_index(archive.get(), *index, 0));
    if (!member)
        return std::nullopt;
    // Read to the end, one byte past the stated size: libzip checks the CRC
    // when the member's end is reached, and a member longer than it says is
    // not trusted.
    QByteArray bytes(qsizetype(stat.size) + 1, '\0');
    qsizetype filled = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(member.get(), bytes.data() + filled, zip_uint64_t(bytes.size() - filled));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += qsizetype(got);
        if (filled == bytes.size())
            return std::nullopt;
    }
    if (filled != qsizetype(stat.size))
        return std::nullopt;
    bytes.truncate(filled);
    return bytes;
}
