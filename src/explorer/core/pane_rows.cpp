// SPDX-License-Identifier: GPL-3.0-or-later
#include "explorer/core/pane_rows.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

QString FolderCaption(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

QString FolderNameOf(const QString& caption) { return caption.mid(1, caption.size() - 2); }

QString PaneRow::entryName() const { return kind == RowKind::Folder ? FolderNameOf(name) : name; }

namespace {

// Under the C locale QCollator compares code points, which would put "[" after
// the capital letters; the names are then ordered as in English.
QCollator NameCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(false);
    return collator;
}

int Group(const PaneRow& row) {
    switch (row.kind) {
    case RowKind::Parent: return 0;
    case RowKind::Folder: return 1;
    case RowKind::File: return 2;
    }
    return 2;
}

}  // namespace

void SortPaneRows(QList<PaneRow>& rows) {
    const QCollator collator = NameCollator();
    std::stable_sort(rows.begin(), rows.end(), [&](const PaneRow& a, const PaneRow& b) {
        const int ga = Group(a), gb = Group(b);
        if (ga != gb)
            return ga < gb;
        return collator.compare(a.name, b.name) < 0;
    });
}
