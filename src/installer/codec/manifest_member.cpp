// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/codec/manifest_member.h"

#include <QFile>
#include <dlfcn.h>
#include <memory>
#include <zip.h>

namespace {

const QByteArray ManifestName = "META-INF/MANIFEST.MF";

// The zip library is opened when the first archive is read rather than
// linked: with the libraries it brings (a cryptography library among them)
// it added some 1.5 MB and a millisecond or two to every start of the
// program, which reads an archive only to install a program on the phone.
struct ZipLibrary {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_get_num_entries) get_num_entries = nullptr;
    decltype(&zip_get_name) get_name = nullptr;
    decltype(&zip_stat_init) stat_init = nullptr;
    decltype(&zip_stat_index) stat_index = nullptr;
    decltype(&zip_fopen_index) fopen_index = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_error_init_with_code) error_init_with_code = nullptr;
    decltype(&zip_error_strerror) error_strerror = nullptr;
    decltype(&zip_error_fini) error_fini = nullptr;
};

// Null when the library or one of its functions cannot be found.
const ZipLibrary* Zip() {
    // The lambda runs only on the first call and its result is kept for the rest of the process,
    // so a library that failed to load is not looked up again and later calls cost nothing.
    static const ZipLibrary* const loaded = []() -> const ZipLibrary* {
        void* handle = dlopen(TELVORIN_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static ZipLibrary library;
        bool complete = true;
        // find casts each symbol to the type of the field it fills, and keeps complete true only
        // while every lookup so far found something; one missing name among the twelve makes Zip()
        // return null.
        auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            complete = complete && function;
        };
        find(library.open, "zip_open");
        find(library.discard, "zip_discard");
        find(library.get_num_entries, "zip_get_num_entries");
        find(library.get_name, "zip_get_name");
        find(library.stat_init, "zip_stat_init");
        find(library.stat_index, "zip_stat_index");
        find(library.fopen_index, "zip_fopen_index");
        find(library.fread, "zip_fread");
        find(library.fclose, "zip_fclose");
        find(library.error_init_with_code, "zip_error_init_with_code");
        find(library.error_strerror, "zip_error_strerror");
        find(library.error_fini, "zip_error_fini");
        return complete ? &library : nullptr;
    }();
    return loaded;
}

// These deleters call through Zip() again; ReadManifestMember creates its owners only after
// checking that Zip() is not null.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { Zip()->discard(archive); }
};
struct MemberCloser {
    void operator()(zip_file_t* member) const { Zip()->fclose(member); }
};

// Gives the manifest's index. The first entry whose stored name equals ManifestName exactly ends
// the search at once. Otherwise it is the first entry that matches once backslashes become slashes
// and case is ignored. For example, "meta-inf\manifest.mf" at 0 and "META-INF/MANIFEST.MF" at 3
// give 3; the first alone gives 0. A negative count runs no loop and gives nothing.
std::optional<zip_uint64_t> FindManifest(const ZipLibrary& zip, zip_t* archive) {
    std::optional<zip_uint64_t> found;
    const zip_int64_t count = zip.get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_RAW gives the name's stored bytes without conversion; an entry without a name
        // is skipped.
        const char* stored = zip.get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!stored)
            continue;
        const QByteArray name(stored);
        if (name == ManifestName)
            return zip_uint64_t(i);
        // The copy is replaced in place, so name stays as stored for the exact comparison of later
        // entries.
        if (!found && QByteArray(name).replace('\\', '/').compare(ManifestName, Qt::CaseInsensitive) == 0)
            found = zip_uint64_t(i);
    }
    return found;
}

}  // namespace

std::optional<QByteArray> ReadManifestMember(const QString& archivePath, QString* problem) {
    // The caller's text is set only when it asked for one; the result is always nothing.
    const auto refuse = [&](const QString& why) -> std::optional<QByteArray> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const ZipLibrary* zip = Zip();
    if (!zip)
        return refuse(QStringLiteral("the zip library (%1) cannot be loaded, so %2 cannot be read")
                          .arg(QStringLiteral(TELVORIN_LIBZIP_SONAME), archivePath));
    // When open fails, error receives libzip's code, which is turned into readable text through a
    // zip_error_t.
    int error = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip->open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        zip_error_t reason;
        zip->error_init_with_code(&reason, error);
        const QString text = QString::fromLocal8Bit(zip->error_strerror(&reason));
        zip->error_fini(&reason);
        return refuse(QStringLiteral("%1 cannot be opened as a zip archive: %2").arg(archivePath, text));
    }
    const std::optional<zip_uint64_t> index = FindManifest(*zip, archive.get());
    // An empty problem tells callers that the archive simply has no manifest, as opposed to one
    // that could not be read.
    if (!index)
        return refuse({});
    zip_stat_t stat;
    zip->stat_init(&stat);
    // Without a known size no bounded buffer can be made, so a member whose size is not reported
    // counts as damaged.
    if (zip->stat_index(archive.get(), *index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return refuse(QStringLiteral("the manifest of %1 is damaged").arg(archivePath));
    // The size check comes before any byte is inflated, so an oversized member is refused without
    // being read.
    if (stat.size > zip_uint64_t(MaxManifestSize))
        return refuse(QStringLiteral("the manifest of %1 inflates to %2 bytes, more than the %3 a manifest may have")
                          .arg(archivePath, QString::number(stat.size), QString::number(MaxManifestSize)));
    const std::unique_ptr<zip_file_t, MemberCloser> member(zip->fopen_index(archive.get(), *index, 0));
    const QString damaged = QStringLiteral("the manifest of %1 is damaged or encrypted").arg(archivePath);
    if (!member)
        return refuse(damaged);
    // Read to the end, one byte past the stated size: libzip checks the CRC
    // when the member's end is reached, and a member longer than it says is
    // not trusted.
    QByteArray bytes(qsizetype(stat.size) + 1, '\0');
    // The buffer has one byte more than the stated size. With a stated 100 bytes it holds 101: 100
    // bytes followed by 0 pass, while a 101st byte fills the buffer and is refused at once, so
    // never more than size + 1 bytes are inflated.
    qsizetype filled = 0;
    for (;;) {
        const zip_int64_t got = zip->fread(member.get(), bytes.data() + filled, zip_uint64_t(bytes.size() - filled));
        if (got < 0)
            return refuse(damaged);
        // A read of 0 is the end of the member, where the CRC has been checked.
        if (got == 0)
            break;
        filled += qsizetype(got);
        if (filled == bytes.size())
            return refuse(damaged);
    }
    // A member that ends short of its stated size is refused as well.
    if (filled != qsizetype(stat.size))
        return refuse(damaged);
    // Drops the spare byte, which is never filled on success.
    bytes.truncate(filled);
    return bytes;
}
