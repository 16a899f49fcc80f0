#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Manifests are small; a larger member is not taken for one.
constexpr qint64 MaxManifestSize = 64 * 1024;

// The manifest member of a zip archive ("META-INF/MANIFEST.MF", the name
// matched without regard to case and with "\" taken for "/"; the exact name
// wins when several match), read whole so that its CRC is checked. Nothing
// when the archive cannot be opened, has no such member, or the member is
// damaged, encrypted or too large.
std::optional<QByteArray> ReadManifestMember(const QString& archivePath);
