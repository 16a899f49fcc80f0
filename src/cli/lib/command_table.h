// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct CliContext;

// One option of a command, for its help: {"--status S", "unread, read, ..."}.
struct CommandOption {
    QString form;
    QString description;
};

// One command of the `telvorin` program. A name may have two words
// ("sms list"), so that a family of commands shares its first word.
struct CliCommand {
    QString name;                  // "ls", "sms send"
    QString arguments;             // "PHONE-PATH [LOCAL]", shown after the name
    QString summary;               // one line for --help
    QList<CommandOption> options;  // the command's own options, if any
    // Runs with the arguments that follow the name and returns the exit
    // status (0 for success). A failure throws Chyba with its one-line
    // message; arguments that cannot be used throw UsageError.
    std::function<int(CliContext&, const QStringList&)> run;
};

// Registers a command when the program starts. Each command's file holds
// one of these at namespace scope:
//   const CommandRegistration registration{{"df", "", "free and total space of both memories", {}, runDf}};
class CommandRegistration {
public:
    explicit CommandRegistration(CliCommand command);
};

// Every registered command, sorted by name.
const std::vector<CliCommand>& RegisteredCommands();

// The command named by the leading words of `words` (the longest name that
// matches), and how many words its name took; nullptr when none matches.
const CliCommand* FindCommand(const QStringList& words, int* nameWords);
