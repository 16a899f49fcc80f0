// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// One row of the phone pane, as the phone's folder listing describes it.
struct ListingRow {
    QString caption;  // "[name]" for a folder, the bare name for a file
    QString size;     // "  <DIR>" for a folder; the file's size in bytes, or empty when not given
    QString date;     // "DD.MM.YYYY HH:MM:SS", or empty when not given
    bool isFolder = false;
};

// The folder-listing document (XML in UTF-8) turned into rows: folders first,
// then files, each in document order. Every element's attributes are read
// within that element, so an entry without a size gets an empty size and
// never borrows from its neighbour. Names are decoded from UTF-8 with their
// XML entities and character references resolved. The parser is lenient: it
// needs no well-formed document, only the <folder .../> and <file .../>
// elements, and ignores anything it cannot read.
QList<ListingRow> ParseFolderListing(const QByteArray& document);

// "20240131T235959Z" (8 date digits, a separator, 6 time digits) as
// "31.01.2024 23:59:59"; empty when the text is shorter or not digits.
QString FormatListingTime(const QString& modified);

// Resolves &amp; &lt; &gt; &quot; &apos; and &#nnn; / &#xhh; references;
// anything else is kept as it stands.
QString DecodeXmlEntities(const QString& text);
