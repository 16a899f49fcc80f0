// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/cli_program.h"

#include "cli/lib/cli_context.h"
#include "cli/lib/command_table.h"
#include "cli/lib/terminal_output.h"
#include "cli/lib/terminal_prompt.h"
#include "cli/lib/usage_error.h"
#include "common/chyba.h"
#include "common/version.h"
#include "link/serial_channel.h"
#include "settings/settings_store.h"

#include <optional>

namespace {

const QString usageLine = QStringLiteral("Usage: telvorin [--port P] [--speed N] COMMAND [ARGUMENTS]\n");
const QString tryHelp = QStringLiteral("Try 'telvorin --help'.\n");

// The global options found before the command word, filled by ParseGlobalOptions; an empty
// optional means the stored setting applies.
struct GlobalOptions {
    bool help = false;
    bool version = false;
    std::optional<QString> port;
    std::optional<int> speed;
    QStringList command;  // the command's name and its arguments
};

// The only speeds --speed accepts; any other number is a usage error.
bool IsSupportedSpeed(int speed) {
    return speed == 14400 || speed == 115200 || speed == 128000 || speed == 256000;
}

// The options before the command; everything from the first plain word on
// belongs to the command.
GlobalOptions ParseGlobalOptions(const QStringList& arguments) {
    GlobalOptions options;
    // Index 0 is the program name, so parsing starts at 1.
    qsizetype i = 1;
    for (; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "--" is consumed and ends the options, so the word after it starts the command even if
        // it begins with "-".
        if (argument == QLatin1String("--")) {
            ++i;
            break;
        }
        // A plain word or a lone "-" ends the options without being consumed; it becomes the
        // command's first word.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            break;
        QString name = argument;
        std::optional<QString> value;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // "=" is split off only in long forms, so "-h=x" keeps its whole text as the name and is
        // an unknown option.
        if (argument.startsWith(QLatin1String("--")) && equals >= 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        // Prefers the value after "="; otherwise it consumes the next argument and advances i,
        // e.g. "--port ttyUSB0 ls" moves i from 1 to 2, and the loop goes on at "ls".
        const auto takeValue = [&]() -> QString {
            if (value)
                return *value;
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("option %1 needs a value").arg(name));
            return arguments[++i];
        };
        // "--help=x" and "--version=x" carry a value and so fall through to the unknown option
        // error.
        if ((name == QLatin1String("--help") || name == QLatin1String("-h")) && !value) {
            options.help = true;
        } else if (name == QLatin1String("--version") && !value) {
            options.version = true;
        } else if (name == QLatin1String("--port")) {
            // The name is trimmed, so a value of only spaces is refused as empty.
            const QString port = takeValue().trimmed();
            if (port.isEmpty())
                throw UsageError(QStringLiteral("--port needs a port name"));
            options.port = port;
        } else if (name == QLatin1String("--speed")) {
            const QString text = takeValue();
            bool ok = false;
            const int speed = text.toInt(&ok);
            // toInt refuses anything but a whole number, e.g. "115200bd"; a repeated --speed keeps
            // the last value.
            if (!ok || !IsSupportedSpeed(speed))
                throw UsageError(QStringLiteral("--speed must be 14400, 115200, 128000 or 256000, not '%1'").arg(text));
            options.speed = speed;
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    // The command and its arguments are everything from i on, an empty list when the line held
    // only options.
    options.command = arguments.mid(i);
    return options;
}

// One command's usage; each option form is left-aligned in a field of 18 characters (negative
// width) before its description.
QString CommandUsage(const CliCommand& command) {
    QString text = QStringLiteral("Usage: telvorin [--port P] [--speed N] ") + command.name;
    if (!command.arguments.isEmpty())
        text += QLatin1Char(' ') + command.arguments;
    text += QStringLiteral("\n\n") + command.summary + QLatin1Char('\n');
    if (!command.options.isEmpty()) {
        text += QStringLiteral("\nOptions:\n");
        for (const CommandOption& option : command.options)
            text += QStringLiteral("  %1  %2\n").arg(option.form, -18).arg(option.description);
    }
    return text;
}

// `text` as lines of at most helpWidth characters, each indented by
// `indent` spaces, broken between words.
QString Wrapped(const QString& text, int indent) {
    // A word is moved to a new line when indent + line + 1 + word exceeds 79: with indent 6, a
    // 70-character line and a 3-character word, 6 + 70 + 1 + 3 = 80 starts a new line.
    constexpr int helpWidth = 79;
    const QString margin(indent, QLatin1Char(' '));
    QString result;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The non-empty check puts a word longer than the width alone on its line instead of
        // emitting an empty line before it; empty text gives one line holding only the margin.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > helpWidth) {
            result += margin + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return result + margin + line + QLatin1Char('\n');
}

// Scanning stops at "--", so a "--help" after it is left to the command as an ordinary argument.
bool AsksForHelp(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return true;
    }
    return false;
}

}  // namespace

QString CliHelpText(const QString& portName, int speed) {
    QString text = usageLine;
    text += QStringLiteral(
        "\nWorks with the phone's files, messages and applications over its serial line,\n"
        "like Telvorin Controller, from a shell or a script. Results go to standard\n"
        "output; messages, errors and progress to standard error. The exit status is\n"
        "0 on success, 1 when the command failed and 2 for a command line that cannot\n"
        "be used.\n\nOptions:\n");
    text += QStringLiteral("  --port P   serial port of the phone, e.g. ttyUSB0 or /dev/ttyACM0\n"
                           "             (default: the port stored by Telvorin Controller, now %1)\n")
                .arg(portName);
    text += QStringLiteral("  --speed N  speed of the port in Bd: 14400, 115200, 128000 or 256000\n"
                           "             (default: the stored speed, now %1)\n")
                .arg(speed);
    text += QStringLiteral("  --help     show this help and exit; after a command, that command's help\n"
                           "  --version  show the version and exit\n\nCommands:\n");
    for (const CliCommand& command : RegisteredCommands()) {
        QString synopsis = command.name;
        if (!command.arguments.isEmpty())
            synopsis += QLatin1Char(' ') + command.arguments;
        text += QStringLiteral("  ") + synopsis + QLatin1Char('\n') + Wrapped(command.summary, 6);
        // Width of the longest option form of this command, so its descriptions start in one
        // column.
        qsizetype formWidth = 0;
        for (const CommandOption& option : command.options)
            formWidth = qMax(formWidth, option.form.size());
        for (const CommandOption& option : command.options) {
            const QString form = QStringLiteral("      %1  ").arg(option.form, -int(formWidth));
            // Wrapped is given the form's width as indent; the first line's margin is cut off with
            // mid and the form takes its place, while later lines keep the indent under the
            // description.
            text += form + Wrapped(option.description, int(form.size())).mid(form.size());
        }
    }
    return text;
}

int RunCli(const QStringList& arguments) {
    GlobalOptions options;
    try {
        // A bad global option is reported with status 2 before the settings are read.
        options = ParseGlobalOptions(arguments);
    } catch (const UsageError& error) {
        PrintMessage(error.message());
        PrintText(usageLine + tryHelp, true);
        return CliExit::Usage;
    }
    // --version is handled before --help and before the settings are loaded, so "--version --help"
    // prints only the version.
    if (options.version) {
        PrintResult(VersionText(QStringLiteral("telvorin")));
        return CliExit::Success;
    }

    // The same stored settings as the desktop program.
    TerminalPrompt prompt;
    SerialChannel stored(SerialChannel::Kind::Main);
    ProcessSettings vars;
    // The settings are loaded even when --port and --speed are given, since the installer port and
    // speed come only from them.
    LoadSettings(stored, vars);
    // Command-line values take precedence over the stored port and speed.
    CliContext context{.portName = options.port.value_or(stored.Port),
                       .speed = options.speed.value_or(BaudRateNumber(stored.baudRate)),
                       .installPortName = vars.installPortName,
                       .installSpeed = vars.installBaudRate,
                       .prompt = prompt};

    if (options.help) {
        // The help shows the port and speed that would be used, with the command-line values
        // already applied.
        PrintText(CliHelpText(context.portName, context.speed), false);
        return CliExit::Success;
    }
    if (options.command.isEmpty()) {
        PrintMessage(QStringLiteral("no command given"));
        PrintText(usageLine + tryHelp, true);
        return CliExit::Usage;
    }
    int nameWords = 0;
    // A command name may span several words, such as "sms list"; nameWords returns how many were
    // used, and they are cut off below.
    const CliCommand* command = FindCommand(options.command, &nameWords);
    if (!command) {
        // The message names only the first word, even for a command name of several words.
        PrintMessage(QStringLiteral("unknown command '%1'").arg(options.command.first()));
        PrintText(usageLine + tryHelp, true);
        return CliExit::Usage;
    }
    const QStringList commandArguments = options.command.mid(nameWords);
    // A --help before any "--" in the command's arguments prints that command's usage with status
    // 0 and never runs it.
    if (AsksForHelp(commandArguments)) {
        PrintText(CommandUsage(*command), false);
        return CliExit::Success;
    }

    // The prompt is installed only around the command's run and removed after either catch, so its
    // last error belongs to this command.
    Prompt::install(&prompt);
    int status = CliExit::Failure;
    try {
        status = command->run(context, commandArguments);
        // A command that failed without a message of its own ends with the
        // engine's last error, which has been printed already.
        if (status != CliExit::Success && prompt.lastError().isEmpty())
            PrintMessage(QStringLiteral("%1 failed").arg(command->name));
    } catch (const UsageError& error) {
        // A command's usage error prints the message and that command's usage, with status 2.
        PrintMessage(error.message());
        PrintText(CommandUsage(*command), true);
        status = CliExit::Usage;
    } catch (const Chyba& error) {
        // The engine may have shown this very message already.
        if (error.message().simplified() != prompt.lastError())
            PrintMessage(error.message());
        // Any other failure the command throws as Chyba gives status 1.
        status = CliExit::Failure;
    }
    Prompt::install(nullptr);
    return status;
}
