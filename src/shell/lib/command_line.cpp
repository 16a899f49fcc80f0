// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/command_line.h"

#include "common/version.h"

#include <QCommandLineParser>

namespace {

// Every refusal ends the run with exit code 2 and adds a pointer to --help.
CommandLine Refused(const QString& message) {
    CommandLine result;
    result.exitNow = true;
    result.exitCode = 2;
    result.message = message + QStringLiteral("\nTry --help.");
    return result;
}

}  // namespace

// Checks run in a fixed order, and the first one that fails decides the result: parse errors, then
// --help, then --version, then stray arguments, then the values of --port, --speed and --lang, and
// finally the --demo/--port clash. The Qt options must already have been removed by
// WithoutToolkitOptions, or the parser refuses them as unknown.
CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Telvorin Controller: files, messages and applications of the phone on a serial line."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Serial port of the phone for this run, e.g. ttyUSB0 or /dev/ttyACM0."),
                                  QStringLiteral("name"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("Speed of the port in Bd: 14400, 115200, 128000 or 256000."),
                                   QStringLiteral("baud"));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("Language of this run (not stored): CZ, EN or DE."),
                                  QStringLiteral("code"));
    const QCommandLineOption connect(QStringLiteral("connect"), QStringLiteral("Connect to the phone at start."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Start the simulated phone and use it instead of a real one."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of every tab into the folder and quit."),
                                        QStringLiteral("folder"));
    parser.addOptions({help, version, port, speed, lang, connect, demo, screenshot});

    // parse() fails on an unknown option or on an option given without its value. errorText() then
    // says which.
    if (!parser.parse(arguments))
        return Refused(parser.errorText());
    CommandLine result;
    if (parser.isSet(help)) {
        result.exitNow = true;
        // Read before the application object exists, the parser does not
        // know the program's name.
        QString text = parser.helpText();
        // Only the first line of the help, up to the first newline, is replaced. The option list
        // after it is kept.
        text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: telvorin-controller [options]"));
        result.message = text + QStringLiteral(
            "\nThe options of the Qt toolkit (-platform NAME, -style NAME, -reverse, ...) are also accepted.");
        return result;
    }
    // --help is checked first, so a command line with both --help and --version prints the help.
    if (parser.isSet(version)) {
        result.exitNow = true;
        result.message = VersionText(QStringLiteral("telvorin-controller"));
        return result;
    }
    // The parser takes the first argument as the program name, so only arguments after it count
    // here.
    if (!parser.positionalArguments().isEmpty())
        return Refused(QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first());

    StartOptions& options = result.options;
    if (parser.isSet(port)) {
        // A value that is only spaces is refused. Otherwise the value is stored trimmed, so "
        // ttyUSB0 " becomes "ttyUSB0".
        if (parser.value(port).trimmed().isEmpty())
            return Refused(QStringLiteral("--port needs a port name."));
        options.port = parser.value(port).trimmed();
    }
    if (parser.isSet(speed)) {
        bool ok = false;
        const int baud = parser.value(speed).toInt(&ok);
        // A value that is not a number fails toInt. A number outside the four speeds is refused
        // too: "9600" parses but is rejected.
        if (!ok || (baud != 14400 && baud != 115200 && baud != 128000 && baud != 256000))
            return Refused(QStringLiteral("--speed must be 14400, 115200, 128000 or 256000."));
        options.speed = baud;
    }
    if (parser.isSet(lang)) {
        // The code is compared in upper case, so "en" and "En" both become "EN".
        const QString code = parser.value(lang).toUpper();
        if (code != QLatin1String("CZ") && code != QLatin1String("EN") && code != QLatin1String("DE"))
            return Refused(QStringLiteral("--lang must be CZ, EN or DE."));
        options.lang = code;
    }
    options.connect = parser.isSet(connect);
    options.demo = parser.isSet(demo);
    // The port then comes from the simulated phone. installPort is never set here.
    if (options.demo && options.port)
        return Refused(QStringLiteral("--demo chooses the port itself; leave out --port."));
    // value() gives an empty string when --screenshot is absent, so screenshotDir is empty unless
    // a folder was named.
    options.screenshotDir = parser.value(screenshot);
    return result;
}

// Matching is by exact name after the dashes. Anything not listed, including unknown options, is
// kept so that ParseCommandLine can refuse it.
QStringList WithoutToolkitOptions(const QStringList& arguments) {
    // The toolkit's options, with one dash or two.
    static const QStringList withValue{
        QStringLiteral("platform"),       QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),         QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),   QStringLiteral("session"),            QStringLiteral("display"),
        QStringLiteral("geometry"),       QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("qmljsdebugger")};
    static const QStringList flags{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                   QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The program name at index 0 is always kept, as is every argument that does not start
        // with a dash.
        if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
            kept << argument;
            continue;
        }
        // "--" and everything after it are passed on as they are.
        if (argument == QLatin1String("--")) {
            kept << arguments.mid(i);
            break;
        }
        // One or two leading dashes are stripped and any "=value" is cut off. For example,
        // "-style=fusion" gives the name "style" with an attached value, so that single argument
        // is dropped.
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool valueAttached = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        // A flag given with "=value", such as "--reverse=1", is not a flag form, so it is kept and
        // later refused.
        if (flags.contains(name) && !valueAttached)
            continue;
        if (withValue.contains(name)) {
            // For "-platform offscreen" both arguments are dropped. If the option is the last
            // argument, the step passes the end and the loop stops.
            if (!valueAttached)
                ++i;  // the value is the next argument
            continue;
        }
        kept << argument;
    }
    return kept;
}
