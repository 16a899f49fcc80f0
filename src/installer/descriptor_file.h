// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Makes the descriptor of an archive beside it from the archive's manifest.
// The descriptor is written whole or not at all; nothing else in the folder
// is touched.
struct DescriptorOutcome {
    enum class Kind { Created, NoManifest, CannotWrite };
    Kind kind = Kind::NoManifest;
    // Why the archive gave no manifest (empty when it has none), or why the
    // file could not be written.
    QString detail;
    bool created() const { return kind == Kind::Created; }
};

DescriptorOutcome CreateDescriptor(const QString& jarPath, const QString& jadPath);

// The archive's descriptor path: the last letter of ".jar" becomes "d", and
// the other way round.
QString DescriptorPathOf(const QString& jarPath);
QString ArchivePathOf(const QString& jadPath);
