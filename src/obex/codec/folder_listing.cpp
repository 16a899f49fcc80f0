// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/folder_listing.h"

#include <algorithm>

namespace {

struct Element {
    bool isFolder = false;
    QString name, size, modified;
    bool hasName = false;
};

// Only these four count as blanks; any other space character is read as part of a name.
bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Reads the attributes of the element whose tag name ends just before `at`,
// up to its closing '>' (quotes respected). Returns the position after it, or
// -1 when the element is cut off: a truncated entry is not shown.
qsizetype readAttributes(const QString& text, qsizetype at, Element& element) {
    const qsizetype end = text.size();
    // Each turn skips blanks, then ends at '>', steps over a '/' (as in "/>"), or reads one
    // name="value" attribute.
    while (at < end) {
        while (at < end && isSpace(text[at]))
            ++at;
        if (at >= end)
            break;
        if (text[at] == u'>')
            return at + 1;
        if (text[at] == u'/') {
            ++at;
            continue;
        }
        const qsizetype nameStart = at;
        while (at < end && !isSpace(text[at]) && text[at] != u'=' && text[at] != u'>' && text[at] != u'/')
            ++at;
        const QString attribute = text.mid(nameStart, at - nameStart);
        while (at < end && isSpace(text[at]))
            ++at;
        if (at >= end || text[at] != u'=')
            continue;  // an attribute without a value: nothing to take
        ++at;
        while (at < end && isSpace(text[at]))
            ++at;
        // An unquoted value is not read; the scan resumes at its first character, which is then
        // taken as the next attribute name.
        if (at >= end || (text[at] != u'"' && text[at] != u'\''))
            continue;
        const QChar quote = text[at++];
        const qsizetype valueStart = at;
        while (at < end && text[at] != quote)
            ++at;
        if (at >= end)
            return -1;
        const QString value = DecodeXmlEntities(text.mid(valueStart, at - valueStart));
        ++at;
        // A repeated attribute overwrites the earlier value.
        if (attribute == u"name") {
            element.name = value;
            element.hasName = true;
        } else if (attribute == u"size") {
            element.size = value;
        } else if (attribute == u"modified") {
            element.modified = value;
        }
    }
    return -1;
}

// True when "<tag" at `at` is followed by a blank, '/' or '>', so "<files" does not match "file";
// the tag may not end the text.
bool startsTag(const QString& text, qsizetype at, QStringView tag) {
    const qsizetype after = at + 1 + tag.size();
    return after < text.size() && QStringView(text).mid(at + 1, tag.size()) == tag &&
           (isSpace(text[after]) || text[after] == u'/' || text[after] == u'>');
}

}  // namespace

// Replaces the five named entities and decimal or hex character references; anything unknown or
// malformed stays literal.
QString DecodeXmlEntities(const QString& text) {
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        const qsizetype semicolon = c == u'&' ? text.indexOf(u';', at + 1) : -1;
        // With no ';', or one more than 10 characters on, the '&' is kept as text; in "&amp;" the
        // ';' is 4 on.
        if (semicolon < 0 || semicolon - at > 10) {
            out += c;
            ++at;
            continue;
        }
        const QStringView entity = QStringView(text).mid(at + 1, semicolon - at - 1);
        QString replacement;
        if (entity == u"amp")
            replacement = QStringLiteral("&");
        else if (entity == u"lt")
            replacement = QStringLiteral("<");
        else if (entity == u"gt")
            replacement = QStringLiteral(">");
        else if (entity == u"quot")
            replacement = QStringLiteral("\"");
        else if (entity == u"apos")
            replacement = QStringLiteral("'");
        else if (entity.startsWith(u'#') && entity.size() > 1) {
            bool ok = false;
            // "&#x41;" reads the hex digits after the "x", "&#65;" the decimal ones; both give
            // 'A'.
            const uint code = entity[1] == u'x' || entity[1] == u'X' ? entity.mid(2).toUInt(&ok, 16)
                                                                   : entity.mid(1).toUInt(&ok, 10);
            // Only real characters: no NUL, no surrogate halves, nothing past U+10FFFF.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t ucs4 = code;
                replacement = QString::fromUcs4(&ucs4, 1);
            }
        }
        // Nothing known was matched: only the '&' is copied and the scan resumes right after it.
        if (replacement.isNull()) {
            out += c;
            ++at;
            continue;
        }
        out += replacement;
        at = semicolon + 1;
    }
    return out;
}

// Turns "YYYYMMDDTHHMMSS" into "DD.MM.YYYY HH:MM:SS"; the ninth character is not checked, anything
// past the fifteenth is ignored, and shorter or non-digit input gives an empty string.
QString FormatListingTime(const QString& modified) {
    if (modified.size() < 15)
        return {};
    const QString date = modified.left(8);
    const QString time = modified.mid(9, 6);
    const auto allDigits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
    };
    if (!allDigits(date) || !allDigits(time))
        return {};
    return QStringLiteral("%1.%2.%3 %4:%5:%6")
        .arg(date.mid(6, 2), date.mid(4, 2), date.left(4), time.left(2), time.mid(2, 2), time.mid(4, 2));
}

QList<ListingRow> ParseFolderListing(const QByteArray& document) {
    const QString text = QString::fromUtf8(document);
    QList<ListingRow> folders, files;
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        Element element;
        qsizetype next = at + 1;
        if (startsTag(text, at, u"folder")) {
            element.isFolder = true;
            next = readAttributes(text, at + 7, element);
        } else if (startsTag(text, at, u"file")) {
            next = readAttributes(text, at + 5, element);
        } else {
            // Closing tags and any other markup are stepped over one character at a time.
            at = next;
            continue;
        }
        // A cut-off element ends the scan; rows read before it are still returned.
        if (next < 0)
            break;
        at = next;
        // An entry without a name cannot be shown or addressed, and names
        // with path separators or "." / ".." would lead outside the folder.
        if (!element.hasName || element.name.isEmpty() || element.name == u"." ||
            element.name == u".." || element.name.contains(u'/') || element.name.contains(u'\\'))
            continue;
        ListingRow row;
        row.isFolder = element.isFolder;
        // A folder shows as "[name]" with "  <DIR>" as its size; a file's size is the attribute
        // text as given, empty when absent.
        row.caption = element.isFolder ? u'[' + element.name + u']' : element.name;
        row.size = element.isFolder ? QStringLiteral("  <DIR>") : element.size;
        row.date = FormatListingTime(element.modified);
        (element.isFolder ? folders : files).append(row);
    }
    return folders + files;
}
