// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/version.h"

#include "telvorin_version.h"

QString ProgramVersion() { return QStringLiteral(TELVORIN_VERSION); }

QString VersionText(const QString& program) {
    // The program's name, a space and the version on the first line, then the notice from
    // telvorin_version.h.
    return program + u' ' + ProgramVersion() + u'\n' + QStringLiteral(TELVORIN_LICENCE_NOTICE);
}
