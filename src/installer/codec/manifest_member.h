// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The largest manifest taken: a signed archive lists every member with its
// digests there, so a large game's manifest runs to many kilobytes; a member
// of that name inflating beyond this is no manifest (a zip bomb, for one).
constexpr qint64 MaxManifestSize = 1024 * 1024;

// The manifest member of a zip archive ("META-INF/MANIFEST.MF", the name
// matched without regard to case and with "\" taken for "/"; the exact name
// wins when several match), read whole so that its CRC is checked. Nothing
// when the archive cannot be opened, has no such member, or the member is
// damaged, encrypted or too large; then `problem`, when given, says which,
// for the user (empty when the archive simply has no manifest). No more than
// MaxManifestSize bytes are ever inflated, whatever the archive claims.
std::optional<QByteArray> ReadManifestMember(const QString& archivePath, QString* problem = nullptr);
