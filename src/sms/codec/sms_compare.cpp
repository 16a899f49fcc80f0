// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/sms_compare.h"

#include <QDateTime>

namespace {

// Needs only operator<, and maps any pair to -1, 0 or 1.
template <typename T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A row without indexes sorts before every stored index as -1.
int firstIndex(const SmsRow& row) { return row.indexes.isEmpty() ? -1 : row.indexes.first(); }

// An invalid time (no date, or one that cannot be read) sorts first.
QDateTime timeOf(const SmsRow& row) {
    return QDateTime::fromString(row.date, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

int compareTimes(const SmsRow& first, const SmsRow& second) {
    const QDateTime a = timeOf(first);
    const QDateTime b = timeOf(second);
    // When one time is invalid, false < true puts the invalid one first. Two invalid times compare
    // equal, and the index then decides.
    if (!a.isValid() || !b.isValid())
        return threeWay(a.isValid(), b.isValid());
    return threeWay(a, b);
}

int compareTexts(const QString& a, const QString& b) {
    // Both texts are case-folded first, so that case never decides. localeAwareCompare may return
    // any magnitude; threeWay reduces it to its sign.
    const int byLocale = QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
    return threeWay(byLocale, 0);
}

int compareColumn(const SmsRow& first, const SmsRow& second, int column) {
    switch (column) {
    case 0: return 0;  // the index decides below
    case 1: return compareTimes(first, second);
    case 2: return compareTexts(first.name, second.name);
    case 3: return compareTexts(first.number, second.number);
    case 4: return compareTexts(first.text, second.text);
    default: return 0;
    }
}

}  // namespace

int SMSCompare(const SmsRow& first, const SmsRow& second, int column) {
    // Only a tie in the column falls through to the first index.
    if (const int result = compareColumn(first, second, column); result != 0)
        return result;
    return threeWay(firstIndex(first), firstIndex(second));
}
