// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QCommandLineParser>

namespace phonesim {

namespace {

// One row of the option table; describe() turns each row into a parser option.
struct OptionText {
    const char* name;
    const char* value;  // nullptr for a switch
    const char* description;
};

// The parser lists options in the order they are added, so this order is the order --help prints.
const OptionText Options[] = {
    {"root", "DIR",
     "Host folder that is the phone's file system (top-level folders \"mmc\" and \"user\"; the installer's "
     "folders \"brew/...\" beside them). Kept as it is between runs. Without it a demo phone is built in a "
     "temporary folder that is removed at exit."},
    {"sms", "FILE",
     "Message store to start with: one message a line, \"<index> <status> <PDU>\", status 0 received "
     "unread, 1 received read, 2 stored unsent, 3 stored sent, the PDU in hex with its service-centre field; "
     "'#' starts a comment line. Without it a dozen varied messages."},
    {"link", "PATH", "Make a symbolic link PATH to the main line's pseudo-terminal."},
    {"install-link", "PATH", "Make a symbolic link PATH to the installer line's pseudo-terminal."},
    {"device", "PATH", "Serve the main line on this existing device instead of a new pseudo-terminal."},
    {"install-device", "PATH", "Serve the installer line on this existing device."},
    {"no-installer", nullptr, "Open no installer line."},
    {"version", nullptr, "Print the version and exit."},
    {"baud", "N", "Pace both lines like a serial line of N baud: at most N/10 bytes a second each way."},
    {"max-packet", "N", "Largest OBEX response the phone sends (at least 255), below the client's own maximum."},
    {"listing-chunk", "N", "Folder-listing bytes per OBEX response packet (default 1024)."},
    {"reply-gap", "MS",
     "Pause between an AT command's echo and its result (default 10); 0 sends them together."},
    {"echo-off", nullptr, "The phone starts with its command echo off, as after ATE0 (ATE1 turns it on)."},
    {"mmc-total", "BYTES", "Size of the memory card (default 268435456)."},
    {"mmc-free", "BYTES", "Free bytes reported for the memory card (default: its size less its files)."},
    {"user-total", "BYTES", "Size of the phone memory (default 67108864)."},
    {"user-free", "BYTES", "Free bytes reported for the phone memory (default: its size less its files)."},
    {"log", "FILE", "Write every byte of both lines, both ways, to FILE as hex and text."},
    {"silent", nullptr, "Fault: the phone answers nothing on the main line."},
    {"error-on", "COMMAND", "Fault: answer \"ERROR\" to AT commands starting with COMMAND (e.g. AT+CMGL)."},
    {"cms-error-on", "COMMAND[:N]",
     "Fault: answer \"+CMS ERROR: N\" (default 500) to AT commands starting with COMMAND; AT+CMGS fails so "
     "after its PDU, as when the network refuses the message."},
    {"lose-reply", "N", "Fault: the N-th reply on the main line (1 = the first) is never sent."},
    {"truncate-reply", "N[:KEEP]", "Fault: only the first KEEP bytes (default half) of the N-th reply are sent."},
    {"garbage-reply", "N[:COUNT]", "Fault: COUNT bytes of line noise (default 8) come before the N-th reply."},
    {"delay-reply", "N:MS", "Fault: the N-th reply on the main line comes MS milliseconds late."},
    {"delay-on", "KIND:MS",
     "Fault: every reply to a request of KIND comes MS milliseconds late; KIND is the start of an AT command "
     "(AT+CMGL) or an OBEX operation (CONNECT, SETPATH, GET, PUT, ABORT, DISCONNECT). May be repeated."},
    {"refuse-request", "N:CODE[:KIND]",
     "Fault: the N-th OBEX request (of KIND only, when given) is refused with the response code CODE in hex "
     "(C3, C4, CD ...) and not carried out. May be repeated."},
    {"drop-after", "N", "Fault: the main line goes dead after the phone has sent N bytes."},
    {"drop-after-received", "N", "Fault: the main line goes dead after the phone has received N bytes."},
    {"drop-hangup", nullptr,
     "With --drop-after or --drop-after-received: the pseudo-terminal is closed, so the client sees a hang-up."},
};

// Both helpText and parseCommandLine build their parser through this, so the help text and the
// accepted options come from the same table.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "A simulated phone on pseudo-terminals: AT commands and SMS in PDU mode, the OBEX file service and "
        "the installer protocol. It prints the device names of its main and installer lines and runs until "
        "interrupted; point the program at the main line with --port."));
    parser.addHelpOption();
    for (const OptionText& option : Options) {
        // A row with a value name becomes an option taking a value; a row without one becomes a
        // switch that isSet reports.
        if (option.value)
            parser.addOption({QString::fromLatin1(option.name), QString::fromUtf8(option.description),
                              QString::fromLatin1(option.value)});
        else
            parser.addOption({QString::fromLatin1(option.name), QString::fromUtf8(option.description)});
    }
}

// The option must be a 64-bit integer no smaller than low; text that is not a whole number, such
// as "12k" or an empty value, fails like a value below low, with the text quoted in the error.
bool number(const QCommandLineParser& parser, const char* name, qint64 low, qint64* out, QString* error) {
    const QString text = parser.value(QString::fromLatin1(name));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < low) {
        *error = QStringLiteral("--%1 needs a number of at least %2, not \"%3\"").arg(QLatin1String(name)).arg(low).arg(text);
        return false;
    }
    *out = value;
    return true;
}

// "N" or "N:M" for the reply faults.
bool pair(const QCommandLineParser& parser, const char* name, int* first, int* second, QString* error) {
    // "3:10" gives 3 and 10; "3" sets only first and leaves second as it was, so the caller's
    // default keep or count stays.
    const QStringList parts = parser.value(QString::fromLatin1(name)).split(u':');
    bool ok1 = false, ok2 = true;
    *first = parts[0].toInt(&ok1);
    if (parts.size() == 2)
        *second = parts[1].toInt(&ok2);
    // N must be at least 1 and M at least 0; a third part, as in "1:2:3", is rejected, and so is
    // an empty part, as in "3:", because toInt fails on it.
    if (!ok1 || !ok2 || *first < 1 || parts.size() > 2 || (parts.size() == 2 && *second < 0)) {
        *error = QStringLiteral("--%1 needs N or N:M with N from 1").arg(QLatin1String(name));
        return false;
    }
    return true;
}

// "N:MS" for --delay-reply, "KIND:MS" for --delay-on.
bool delayValue(const QString& text, const char* name, QString* first, int* ms, QString* error) {
    // The last colon splits the value: "AT+CMGL:250" gives "AT+CMGL" and 250.
    const qsizetype colon = text.lastIndexOf(u':');
    bool ok = false;
    *ms = colon > 0 ? text.mid(colon + 1).toInt(&ok) : 0;
    *first = text.left(colon);
    if (!ok || *ms < 0) {
        *error = QStringLiteral("--%1 needs %2:MS, not \"%3\"")
                     .arg(QLatin1String(name), QLatin1String(qstrcmp(name, "delay-on") == 0 ? "KIND" : "N"), text);
        return false;
    }
    return true;
}

// "N:CODE[:KIND]" with CODE a response code in hex.
bool refusalValue(const QString& text, FaultOptions::Refusal* refusal, QString* error) {
    // "3:C4:GET" refuses the third GET request with C4; "3:C4" leaves the kind empty, which
    // matches any request.
    const QStringList parts = text.split(u':');
    bool ok1 = false, ok2 = false;
    if (parts.size() >= 2 && parts.size() <= 3) {
        refusal->nth = parts[0].toInt(&ok1);
        QString code = parts[1];
        // A leading "0x" or "0X" is allowed before the hex digits.
        if (code.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
            code = code.mid(2);
        const uint value = code.toUInt(&ok2, 16);
        // Codes below 80 or above FF in hex are refused, as is text that is not hex.
        ok2 = ok2 && value >= 0x80 && value <= 0xFF;
        refusal->code = quint8(value);
        refusal->kind = parts.size() == 3 ? parts[2].toLatin1() : QByteArray();
    }
    // ok1 and ok2 both stay false when the value has fewer than two or more than three parts, so
    // that case is rejected here too.
    if (!ok1 || !ok2 || refusal->nth < 1) {
        *error = QStringLiteral("--refuse-request needs N:CODE[:KIND] with N from 1 and CODE a response code "
                                "from 80 to FF in hex, not \"%1\"").arg(text);
        return false;
    }
    return true;
}

}  // namespace

QString helpText() {
    // A fresh parser that describes the options and parses nothing.
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}

std::optional<SimulatorOptions> parseCommandLine(const QStringList& arguments, QString* error, bool* help) {
    QCommandLineParser parser;
    describe(parser);
    *help = false;
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // --help is checked before stray arguments and before any option value, so it wins over them.
    if (parser.isSet(QStringLiteral("help"))) {
        *help = true;
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first());
        return std::nullopt;
    }
    SimulatorOptions options;
    // value() gives an empty string for an option that was not given, so the path fields stay
    // empty unless set.
    const auto text = [&](const char* name) { return parser.value(QString::fromLatin1(name)); };
    const auto isSet = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    options.root = text("root");
    options.smsFile = text("sms");
    options.mainLink = text("link");
    options.installerLink = text("install-link");
    options.mainDevice = text("device");
    options.installerDevice = text("install-device");
    options.installerLine = !isSet("no-installer");
    options.logFile = text("log");
    qint64 value = 0;
    // An option not given leaves its target at the SimulatorOptions default; a given one must
    // reach the lower bound and is then converted to the target's own type.
    const auto integer = [&](const char* name, qint64 low, auto* target) {
        if (!isSet(name))
            return true;
        if (!number(parser, name, low, &value, error))
            return false;
        *target = std::remove_pointer_t<decltype(target)>(value);
        return true;
    };
    // The first bad number stops parsing, with error already set by number(); the options after it
    // are not checked.
    if (!integer("baud", 1, &options.baud) || !integer("max-packet", 255, &options.maxPacket) ||
        !integer("listing-chunk", 1, &options.listingChunk) || !integer("reply-gap", 0, &options.replyGapMs) ||
        !integer("mmc-total", 0, &options.mmc.total) || !integer("mmc-free", 0, &options.mmc.free) ||
        !integer("user-total", 0, &options.user.total) || !integer("user-free", 0, &options.user.free) ||
        !integer("lose-reply", 1, &options.faults.loseReply) ||
        !integer("drop-after", 0, &options.faults.dropAfter) ||
        !integer("drop-after-received", 0, &options.faults.dropAfterReceived))
        return std::nullopt;
    options.echoOff = isSet("echo-off");
    FaultOptions& faults = options.faults;
    faults.silent = isSet("silent");
    faults.errorOn = text("error-on").toLatin1();
    faults.dropHangUp = isSet("drop-hangup");
    // "AT+CMGS:330" gives the prefix "AT+CMGS" and code 330, while "AT+CMGS" alone keeps the
    // default code; a blank prefix is refused.
    if (isSet("cms-error-on")) {
        // The code after the last colon, when there is one; AT commands hold none.
        const QString value = text("cms-error-on");
        const qsizetype colon = value.lastIndexOf(u':');
        // Without a colon there is no code to read, so ok starts true.
        bool ok = colon < 0;
        if (colon >= 0)
            faults.cmsError = value.mid(colon + 1).toInt(&ok);
        faults.cmsErrorOn = value.left(colon < 0 ? value.size() : colon).toLatin1();
        if (!ok || faults.cmsError < 0 || faults.cmsErrorOn.trimmed().isEmpty()) {
            *error = QStringLiteral("--cms-error-on needs COMMAND or COMMAND:N, not \"%1\"").arg(value);
            return std::nullopt;
        }
    }
    if (isSet("delay-reply")) {
        QString nth;
        if (!delayValue(text("delay-reply"), "delay-reply", &nth, &faults.delayReplyMs, error))
            return std::nullopt;
        bool ok = false;
        // delayValue checked only the MS part; the part before the colon must be a number of at
        // least 1.
        faults.delayReply = nth.toInt(&ok);
        if (!ok || faults.delayReply < 1) {
            *error = QStringLiteral("--delay-reply needs N:MS with N from 1");
            return std::nullopt;
        }
    }
    // --delay-on may be repeated; each value adds one kind with its delay, in the order given.
    for (const QString& value : parser.values(QStringLiteral("delay-on"))) {
        FaultOptions::KindDelay slow;
        QString kind;
        if (!delayValue(value, "delay-on", &kind, &slow.ms, error))
            return std::nullopt;
        slow.kind = kind.toLatin1();
        faults.delayKinds.append(slow);
    }
    // Each --refuse-request adds one refusal, and one bad value fails the whole parse.
    for (const QString& value : parser.values(QStringLiteral("refuse-request"))) {
        FaultOptions::Refusal refusal;
        if (!refusalValue(value, &refusal, error))
            return std::nullopt;
        faults.refusals.append(refusal);
    }
    // Without an M part, truncateKeep and garbageCount keep their defaults.
    if (isSet("truncate-reply") && !pair(parser, "truncate-reply", &faults.truncateReply, &faults.truncateKeep, error))
        return std::nullopt;
    if (isSet("garbage-reply") && !pair(parser, "garbage-reply", &faults.garbageReply, &faults.garbageCount, error))
        return std::nullopt;
    return options;
}

}  // namespace phonesim
