// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/codec/jad_descriptor.h"

#include <QList>

namespace {

const QByteArray UrlAttribute = "MIDlet-Jar-URL";
const QByteArray SizeAttribute = "MIDlet-Jar-Size";

// The line end the manifest uses first; a manifest of one line gets the
// manifest format's own CR LF.
QByteArray LineEndOf(const QByteArray& text) {
    const qsizetype at = text.indexOf('\n');
    const qsizetype cr = text.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 < text.size() && text[cr + 1] == '\n' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
    return at >= 0 ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
}

// Physical lines, split at CR LF, LF or CR.
QList<QByteArray> PhysicalLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The manifest's text without what a phone would choke on in a descriptor:
// a UTF-8 byte-order mark before the first name (an editor's, not the
// manifest format's) and NUL bytes.
QByteArray CleanText(const QByteArray& manifest) {
    QByteArray text = manifest;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    return text.replace('\0', QByteArray());
}

// The main section: up to the first blank line, continuations joined; a
// line without the colon of "name: value" is no attribute and is left out.
QList<QByteArray> MainSection(const QByteArray& manifest) {
    QList<QByteArray> lines;
    for (const QByteArray& line : PhysicalLines(manifest)) {
        if (line.isEmpty())
            break;
        if (line.startsWith(' ') && !lines.isEmpty())
            lines.last() += line.mid(1);
        else
            lines.append(line);
    }
    QList<QByteArray> attributes;
    for (const QByteArray& line : lines) {
        if (line.indexOf(':') > 0)
            attributes.append(line);
    }
    return attributes;
}

// The attribute's line with `value` in place of the one it had.
QByteArray WithValue(const QByteArray& line, const QByteArray& name, const QByteArray& value) {
    return line.left(name.size() + 1) + ' ' + value;
}

// Attribute names are compared without regard to case.
bool IsAttribute(const QByteArray& line, const QByteArray& name) {
    return line.size() > name.size() && line[name.size()] == ':' &&
           line.left(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace

QByteArray DescriptorFromManifest(const QByteArray& manifest, const QByteArray& jarUrl, qint64 jarSize) {
    const QByteArray size = QByteArray::number(jarSize);
    const QByteArray text = CleanText(manifest);
    QList<QByteArray> attributes = MainSection(text);
    bool hasUrl = false;
    bool hasSize = false;
    for (QByteArray& line : attributes) {
        // The archive goes to the phone beside its descriptor, so the URL
        // names it; an empty one or one naming another archive would send
        // the phone looking elsewhere.
        if (IsAttribute(line, UrlAttribute)) {
            hasUrl = true;
            if (line.mid(UrlAttribute.size() + 1).trimmed() != jarUrl)
                line = WithValue(line, UrlAttribute, jarUrl);
        }
        if (IsAttribute(line, SizeAttribute)) {
            hasSize = true;
            if (line.mid(SizeAttribute.size() + 1).trimmed() != size)
                line = WithValue(line, SizeAttribute, size);
        }
    }
    if (!hasUrl)
        attributes.append(UrlAttribute + ": " + jarUrl);
    if (!hasSize)
        attributes.append(SizeAttribute + ": " + size);
    const QByteArray lineEnd = LineEndOf(text);
    QByteArray descriptor;
    for (const QByteArray& line : attributes)
        descriptor += line + lineEnd;
    return descriptor;
}
