// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_listing.h"

#include "obex_time.h"

namespace phonesim {

// Escapes the UTF-8 bytes one at a time. Bytes of multi-byte characters never equal these five
// ASCII characters, so they pass through unchanged. For example, "R&D <1>" becomes "R&amp;D
// &lt;1&gt;".
static QByteArray escaped(const QString& name) {
    QByteArray out;
    for (const char c : name.toUtf8()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray folderListing(const QFileInfoList& entries, bool withParent) {
    QByteArray xml =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n"
        "<folder-listing version=\"1.0\">\n";
    // The parent-folder element comes before every entry.
    if (withParent)
        xml += "  <parent-folder/>\n";
    // Entries are written in the order given. Folders get no size attribute, files get their size
    // in bytes, and both get the modification time in the form obex::formatTime gives.
    for (const QFileInfo& entry : entries) {
        const QByteArray modified = obex::formatTime(entry.lastModified());
        if (entry.isDir())
            xml += "  <folder name=\"" + escaped(entry.fileName()) + "\" modified=\"" + modified + "\"/>\n";
        else
            xml += "  <file name=\"" + escaped(entry.fileName()) + "\" size=\"" + QByteArray::number(entry.size()) +
                   "\" modified=\"" + modified + "\"/>\n";
    }
    // The document ends with the exported constant, so a reader can find where it stops.
    xml += FolderListingEnd;
    return xml;
}

}  // namespace phonesim
