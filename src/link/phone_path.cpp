// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/phone_path.h"

// Every component, the last one included, ends in a backslash: ["mmc"] gives "mmc\".
QString PhonePath::text() const {
    QString path;
    for (const QString& component : parts)
        path += component + QLatin1Char('\\');
    return path;
}
