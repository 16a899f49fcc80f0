// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/language_file.h"

#include "common/language_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

// The folder of the language files inside a data folder.
const QString dataSubfolder = QStringLiteral("telvorin-controller/LNG/");

// The bytes of the first `maxLines` lines (their line ends included).
QByteArray firstLines(const QByteArray& bytes, int maxLines) {
    qsizetype end = 0;
    for (int line = 0; line < maxLines && end < bytes.size(); ++line) {
        const qsizetype lf = bytes.indexOf('\n', end);
        end = lf < 0 ? bytes.size() : lf + 1;
    }
    return bytes.left(end);
}

QString decode(const QByteArray& bytes) {
    // Stateless, so that a sequence cut off at the end counts as invalid too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1250("windows-1250");
    if (windows1250.isValid())
        return windows1250.decode(bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace

QString LanguageCodeForLoading(const QString& langCode) {
    if (langCode == u"CZ" || langCode == u"EN" || langCode == u"DE")
        return langCode;
    return QStringLiteral("EN");
}

QStringList LanguageFileCandidates(const QString& code) {
    // Normalised here too, so that no code can name a file outside LNG/.
    const QString fileName = LanguageCodeForLoading(code) + QStringLiteral(".txt");
    QStringList candidates;
    const auto add = [&](const QString& folder) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + fileName);
        if (!candidates.contains(path))
            candidates << path;
    };
    if (QCoreApplication::instance()) {
        add(QCoreApplication::applicationDirPath() + QStringLiteral("/LNG"));
        // An installed tree moved to another prefix: <prefix>/bin beside
        // <prefix>/share.
        add(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + dataSubfolder);
    }
#ifdef TELVORIN_INSTALL_DATADIR
    add(QStringLiteral(TELVORIN_INSTALL_DATADIR "/") + dataSubfolder);
#endif
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        add(folder + QLatin1Char('/') + dataSubfolder);
    return candidates;
}

QString LanguageFilePath(const QString& code) {
    const QStringList candidates = LanguageFileCandidates(code);
    for (const QString& path : candidates) {
        if (QFile::exists(path))
            return path;
    }
    return candidates.value(0);
}

QStringList ParseLanguageBytes(const QByteArray& bytes) {
    // Only the first lines are read; whatever follows them does not decide
    // the encoding either.
    const QByteArray used = firstLines(bytes, LanguageTable::LineCount);
    QStringList lines = decode(used).split(QLatin1Char('\n'));
    // A final line end closes the last entry rather than opening an empty one.
    if (used.endsWith('\n') || used.isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

std::optional<QStringList> ReadLanguageFile(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than a language file may have tells a larger one, also
    // one whose size the file system does not know (a pipe, a device).
    const QByteArray bytes = file.read(MaxLanguageFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.size() > MaxLanguageFileSize) {
        if (problem)
            *problem = QStringLiteral("%1 is larger than the %2 bytes a language file may have")
                           .arg(QDir::toNativeSeparators(path), QString::number(MaxLanguageFileSize));
        return std::nullopt;
    }
    return ParseLanguageBytes(bytes);
}
