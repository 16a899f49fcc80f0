#include "command_line.h"

#include <QCommandLineParser>

namespace phonesim {

namespace {

struct OptionText {
    const char* name;
    const char* value;  // nullptr for a switch
    const char* description;
};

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
    {"baud", "N", "Pace both lines like a serial line of N baud: at most N/10 bytes a second each way."},
    {"max-packet", "N", "Largest OBEX response the phone sends (at least 255), below the client's own maximum."},
    {"listing-chunk", "N", "Folder-listing bytes per OBEX response packet (default 1024)."},
    {"reply-gap", "MS",
     "Pause between an AT command's echo and its result (default 10); 0 sends them together."},
    {"mmc-total", "BYTES", "Size of the memory card (default 268435456)."},
    {"mmc-free", "BYTES", "Free bytes reported for the memory card (default: its size less its files)."},
    {"user-total", "BYTES", "Size of the phone memory (default 67108864)."},
    {"user-free", "BYTES", "Free bytes reported for the phone memory (default: its size less its files)."},
    {"log", "FILE", "Write every byte of both lines, both ways, to FILE as hex and text."},
    {"silent", nullptr, "Fault: the phone answers nothing on the main line."},
    {"error-on", "COMMAND", "Fault: answer \"ERROR\" to AT commands starting with COMMAND (e.g. AT+CMGL)."},
    {"lose-reply", "N", "Fault: the N-th reply on the main line (1 = the first) is never sent."},
    {"truncate-reply", "N[:KEEP]", "Fault: only the first KEEP bytes (default half) of the N-th reply are sent."},
    {"garbage-reply", "N[:COUNT]", "Fault: COUNT bytes of line noise (default 8) come before the N-th reply."},
    {"drop-after", "N", "Fault: the main line goes dead after the phone has sent N bytes."},
    {"drop-hangup", nullptr, "With --drop-after: the pseudo-terminal is closed, so the client sees a hang-up."},
};

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "A simulated phone on pseudo-terminals: AT commands and SMS in PDU mode, the OBEX file service and "
        "the installer protocol. It prints the device names of its main and installer lines and runs until "
        "interrupted; point the program at the main line with --port."));
    parser.addHelpOption();
    for (const OptionText& option : Options) {
        if (option.value)
            parser.addOption({QString::fromLatin1(option.name), QString::fromUtf8(option.description),
                              QString::fromLatin1(option.value)});
        else
            parser.addOption({QString::fromLatin1(option.name), QString::fromUtf8(option.description)});
    }
}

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
    const QStringList parts = parser.value(QString::fromLatin1(name)).split(u':');
    bool ok1 = false, ok2 = true;
    *first = parts[0].toInt(&ok1);
    if (parts.size() == 2)
        *second = parts[1].toInt(&ok2);
    if (!ok1 || !ok2 || *first < 1 || parts.size() > 2 || (parts.size() == 2 && *second < 0)) {
        *error = QStringLiteral("--%1 needs N or N:M with N from 1").arg(QLatin1String(name));
        return false;
    }
    return true;
}

}  // namespace

QString helpText() {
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
    if (parser.isSet(QStringLiteral("help"))) {
        *help = true;
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first());
        return std::nullopt;
    }
    SimulatorOptions options;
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
    const auto integer = [&](const char* name, qint64 low, auto* target) {
        if (!isSet(name))
            return true;
        if (!number(parser, name, low, &value, error))
            return false;
        *target = std::remove_pointer_t<decltype(target)>(value);
        return true;
    };
    if (!integer("baud", 1, &options.baud) || !integer("max-packet", 255, &options.maxPacket) ||
        !integer("listing-chunk", 1, &options.listingChunk) || !integer("reply-gap", 0, &options.replyGapMs) ||
        !integer("mmc-total", 0, &options.mmc.total) || !integer("mmc-free", 0, &options.mmc.free) ||
        !integer("user-total", 0, &options.user.total) || !integer("user-free", 0, &options.user.free) ||
        !integer("lose-reply", 1, &options.faults.loseReply) ||
        !integer("drop-after", 0, &options.faults.dropAfter))
        return std::nullopt;
    FaultOptions& faults = options.faults;
    faults.silent = isSet("silent");
    faults.errorOn = text("error-on").toLatin1();
    faults.dropHangUp = isSet("drop-hangup");
    if (isSet("truncate-reply") && !pair(parser, "truncate-reply", &faults.truncateReply, &faults.truncateKeep, error))
        return std::nullopt;
    if (isSet("garbage-reply") && !pair(parser, "garbage-reply", &faults.garbageReply, &faults.garbageCount, error))
        return std::nullopt;
    return options;
}

}  // namespace phonesim
