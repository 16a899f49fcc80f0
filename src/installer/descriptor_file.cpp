// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/descriptor_file.h"

#include "installer/codec/jad_descriptor.h"
#include "installer/codec/manifest_member.h"

#include <QFileInfo>
#include "common/whole_file_write.h"

#include <QSaveFile>

// The descriptor is built from the manifest, the archive's file name in UTF-8 and its size in
// bytes. QSaveFile replaces jadPath only on commit, so a failed open, a short write or a failed
// commit leaves any old file in place and returns the save file's error text.
DescriptorOutcome CreateDescriptor(const QString& jarPath, const QString& jadPath) {
    QString problem;
    const std::optional<QByteArray> manifest = ReadManifestMember(jarPath, &problem);
    if (!manifest)
        return {DescriptorOutcome::Kind::NoManifest, problem};
    const QFileInfo archive(jarPath);
    const QByteArray descriptor = DescriptorFromManifest(*manifest, archive.fileName().toUtf8(), archive.size());
    QSaveFile file(jadPath);
    if (!OpenWholeFileWrite(file) || file.write(descriptor) != descriptor.size() || !file.commit())
        return {DescriptorOutcome::Kind::CannotWrite, file.errorString()};
    return {DescriptorOutcome::Kind::Created, {}};
}

// Only the last character is replaced: "/games/snake.jar" gives "/games/snake.jad". The extension
// is checked by the caller.
QString DescriptorPathOf(const QString& jarPath) { return jarPath.chopped(1) + u'd'; }

QString ArchivePathOf(const QString& jadPath) { return jadPath.chopped(1) + u'r'; }
