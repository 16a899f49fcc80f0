// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// The phone folder: its components from the memory root ("mmc", "user")
// down, empty at the phone's top level. Its depth (1 at the top level) is
// counted from the components, so the two cannot disagree.
class PhonePath {
public:
    PhonePath() = default;
    PhonePath(QStringList components) : parts(std::move(components)) {}

    void enter(const QString& name) { parts.append(name); }
    // Nothing happens at the top level.
    void leave() {
        if (!parts.isEmpty())
            parts.removeLast();
    }

    int depth() const { return int(parts.size()) + 1; }
    // "mmc\Pictures\" as the window shows it; empty at the top level.
    QString text() const;
    // The memory the folder is in ("mmc", "user"), empty at the top level.
    QString root() const { return parts.value(0); }

    const QStringList& components() const { return parts; }
    bool isEmpty() const { return parts.isEmpty(); }
    qsizetype size() const { return parts.size(); }
    QString value(qsizetype index) const { return parts.value(index); }
    QStringList::const_iterator begin() const { return parts.begin(); }
    QStringList::const_iterator end() const { return parts.end(); }

    bool operator==(const PhonePath& other) const = default;

private:
    QStringList parts;
};
