// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QFileInfoList>

// The x-obex/folder-listing document: XML in UTF-8 with one folder or file
// element per entry, names with their entities escaped.
namespace phonesim {

// The document's last line.
inline constexpr char FolderListingEnd[] = "</folder-listing>\n";

QByteArray folderListing(const QFileInfoList& entries, bool withParent);

}  // namespace phonesim
