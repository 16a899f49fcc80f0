// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex/codec/local_file_name.h"

QString LocalFileNameProblem(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("The phone sent an empty file name.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("The phone sent the file name \"%1\", which names a folder.").arg(name);
    // The first offending character decides the message: in "a\x01/b" the control character comes
    // before the slash, so it is the one reported.
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\')
            return QStringLiteral("The file name \"%1\" contains a folder separator.").arg(name);
        // Code points below 0x20 include NUL, and Other_Control also catches the C1 range 0x80 to
        // 0x9F.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return QStringLiteral("The file name \"%1\" contains a control character.").arg(name);
    }
    return {};
}
