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

// The main section: up to the first blank line, continuations joined.
QList<QByteArray> MainSection(const QByteArray& manifest) {
    QList<QByteArray> attributes;
    for (const QByteArray& line : PhysicalLines(manifest)) {
        if (line.isEmpty())
            break;
        if (line.startsWith(' ') && !attributes.isEmpty())
            attributes.last() += line.mid(1);
        else
            attributes.append(line);
    }
    return attributes;
}

// Attribute names are compared without regard to case.
bool IsAttribute(const QByteArray& line, const QByteArray& name) {
    return line.size() > name.size() && line[name.size()] == ':' &&
           line.left(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace

QByteArray DescriptorFromManifest(const QByteArray& manifest, const QByteArray& jarUrl, qint64 jarSize) {
    const QByteArray size = QByteArray::number(jarSize);
    QList<QByteArray> attributes = MainSection(manifest);
    bool hasUrl = false;
    bool hasSize = false;
    for (QByteArray& line : attributes) {
        if (IsAttribute(line, UrlAttribute))
            hasUrl = true;
        if (IsAttribute(line, SizeAttribute)) {
            hasSize = true;
            if (line.mid(SizeAttribute.size() + 1).trimmed() != size)
                line = line.left(SizeAttribute.size() + 1) + ' ' + size;
        }
    }
    if (!hasUrl)
        attributes.append(UrlAttribute + ": " + jarUrl);
    if (!hasSize)
        attributes.append(SizeAttribute + ": " + size);
    const QByteArray lineEnd = LineEndOf(manifest);
    QByteArray descriptor;
    for (const QByteArray& line : attributes)
        descriptor += line + lineEnd;
    return descriptor;
}
