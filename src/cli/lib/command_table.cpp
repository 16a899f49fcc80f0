// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/command_table.h"

#include <algorithm>

namespace {

// A function-local table, so that registrations from any file's static
// initialisation find it constructed.
std::vector<CliCommand>& table() {
    // A function-local static is built on first call, so a CommandRegistration in any file's
    // static initialisation finds the vector ready whatever order those files are initialised in.
    static std::vector<CliCommand> commands;
    return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(CliCommand command) {
    auto& commands = table();
    // The first entry whose name is not less than the new one keeps the vector sorted by name
    // after every insertion; a name equal to one already there goes before it.
    const auto place = std::lower_bound(commands.begin(), commands.end(), command.name,
                                        [](const CliCommand& c, const QString& name) { return c.name < name; });
    commands.insert(place, std::move(command));
}

const std::vector<CliCommand>& RegisteredCommands() { return table(); }

// Tries every command and keeps the longest whose words match the start of `words`, so "sms list
// x" picks "sms list" (2 words) over "sms" (1 word), whichever comes first in the table.
const CliCommand* FindCommand(const QStringList& words, int* nameWords) {
    const CliCommand* found = nullptr;
    int foundWords = 0;
    for (const CliCommand& command : table()) {
        const QStringList name = command.name.split(QLatin1Char(' '));
        // Skips names no longer than the best match so far, and names longer than the words given,
        // so std::equal never reads past the end of `words`.
        if (name.size() <= foundWords || name.size() > words.size())
            continue;
        if (std::equal(name.begin(), name.end(), words.begin())) {
            found = &command;
            foundWords = int(name.size());
        }
    }
    // `nameWords` may be null; when no command matches it gets 0.
    if (nameWords)
        *nameWords = foundWords;
    return found;
}
