// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/command_args.h"

#include "cli/lib/usage_error.h"

#include <optional>

// Splits a command's words into flags, values and positional arguments, then checks the positional
// count against the given bounds; every refusal is a UsageError.
CommandArgs ParseCommandArgs(const QStringList& arguments, const QStringList& flagNames,
                             const QStringList& valueNames, int minPositional, int maxPositional) {
    CommandArgs result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--" every word is positional; before it, a lone "-" passes as a positional
        // argument, but any other word starting with "-", including "-3", is an unknown option.
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            if (!optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-')))
                throw UsageError(QStringLiteral("unknown option %1").arg(argument));
            result.positional << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // "--status=read" gives the name "status" and the value "read"; "--status=" gives an empty
        // value, which is kept as given.
        QString name = argument.mid(2);
        std::optional<QString> value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (flagNames.contains(name)) {
            if (value)
                throw UsageError(QStringLiteral("option --%1 takes no value").arg(name));
            result.flags.insert(name);
        } else if (valueNames.contains(name)) {
            if (!value) {
                if (i + 1 >= arguments.size())
                    throw UsageError(QStringLiteral("option --%1 needs a value").arg(name));
                // Without "=", the next word is taken as the value even if it starts with "--".
                value = arguments[++i];
            }
            result.values.insert(name, *value);
        } else {
            throw UsageError(QStringLiteral("unknown option --%1").arg(name));
        }
    }
    if (result.positional.size() < minPositional)
        throw UsageError(QStringLiteral("missing argument"));
    // The message names the first argument over the maximum, e.g. with a maximum of 0 and the word
    // "x", "unexpected argument x".
    if (result.positional.size() > maxPositional)
        throw UsageError(QStringLiteral("unexpected argument %1").arg(result.positional[maxPositional]));
    return result;
}
