// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// A command's own arguments, split into options and plain arguments.
// Options are "--name" (a flag) or "--name VALUE" / "--name=VALUE"; "--"
// ends the options; a lone "-" is a plain argument (standard input).
struct CommandArgs {
    QStringList positional;
    QSet<QString> flags;            // "--force" set as "force"
    QHash<QString, QString> values; // "--status read" as "status" -> "read"

    bool has(const QString& flag) const { return flags.contains(flag); }
    QString value(const QString& name, const QString& fallback = QString()) const {
        return values.value(name, fallback);
    }
};

// Splits `arguments` by the option names the command knows (without "--");
// throws UsageError for an unknown option, a missing value, or a number of
// plain arguments outside minPositional..maxPositional.
CommandArgs ParseCommandArgs(const QStringList& arguments, const QStringList& flagNames,
                             const QStringList& valueNames, int minPositional, int maxPositional);
