// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin-pdu: the SMS PDU codec on the command line, for looking at a
// message that arrives wrong and for cross-checks with other software.
#include "pdu_report.h"

#include "common/chyba.h"
#include "common/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Exit status 2 is used for a bad command line and for a text the encoder refuses; 1 means a PDU
// that could not be decoded.
constexpr int ExitBadUsage = 2;
constexpr int ExitNotDecoded = 1;

// A single stream on stdout is shared by every writer, so reports come out in order and through
// one buffer.
QTextStream& standardOutput() {
    static QTextStream out(stdout);
    return out;
}

// Prints the message and a pointer to --help on stderr, then returns the usage exit status for the
// caller to pass on.
int failUsage(const QString& message) {
    QTextStream err(stderr);
    err << "telvorin-pdu: " << message << '\n' << "Try 'telvorin-pdu --help'.\n";
    return ExitBadUsage;
}

// Reads all of stdin as UTF-8; if stdin cannot be opened the result is an empty string.
QString readStandardInput() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(in.readAll());
}

// args[0] is the command itself, so exactly three positional arguments are expected: "encode", the
// number and the text.
int encode(const QCommandLineParser& parser, const QStringList& args) {
    if (args.size() != 3)
        return failUsage(QStringLiteral("encode needs a NUMBER and a TEXT"));
    QString number = args[1];
    // Only one leading + is removed: "+420123" becomes "420123", which must then be 1 to 20
    // digits.
    if (number.startsWith(u'+'))
        number.remove(0, 1);
    if (!QRegularExpression(QStringLiteral("^[0-9]{1,20}$")).match(number).hasMatch())
        return failUsage(QStringLiteral("the number must be 1 to 20 digits, with an optional leading +"));
    // The validity is uppercased before the check, so "c4" is accepted and passed on as "C4".
    const QString validity = parser.value(QStringLiteral("validity")).toUpper();
    if (!QRegularExpression(QStringLiteral("^[0-9A-F]{2}$")).match(validity).hasMatch())
        return failUsage(QStringLiteral("the validity must be one octet as two hex digits, such as C4"));
    std::optional<quint8> reference;
    if (parser.isSet(QStringLiteral("reference"))) {
        bool ok = false;
        const uint value = parser.value(QStringLiteral("reference")).toUInt(&ok);
        // A value that does not parse, or 256 and above, is refused; without the option the
        // reference stays empty and the codec chooses one.
        if (!ok || value > 255)
            return failUsage(QStringLiteral("the reference must be a number from 0 to 255"));
        reference = static_cast<quint8>(value);
    }
    QString text = args[2];
    if (text == u"-") {
        text = readStandardInput();
        // Only one line end is dropped, so text piped in with an echo-style newline loses that
        // newline; a second one stays in the text.
        if (text.endsWith(u'\n'))
            text.chop(1);
    }
    try {
        const bool report = parser.isSet(QStringLiteral("report"));
        WriteSubmitPdus(standardOutput(), TText2pdu().texttosms(number, text, validity, report, reference));
    } catch (const Chyba& e) {
        // A text the codec refuses counts as bad usage, and nothing goes to standard output.
        QTextStream(stderr) << "telvorin-pdu: " << e.message() << '\n';
        return ExitBadUsage;
    }
    return 0;
}

int decode(const QStringList& args) {
    // PDUs come from the arguments after "decode"; with none given they are read from stdin one
    // per line, and blank lines are skipped.
    QStringList pdus = args.mid(1);
    if (pdus.isEmpty())
        pdus = readStandardInput().split(u'\n', Qt::SkipEmptyParts);
    int result = 0;
    const TText2pdu codec;
    for (qsizetype i = 0; i < pdus.size(); ++i) {
        // A blank line separates one PDU's report from the next.
        if (i > 0)
            standardOutput() << '\n';
        const DecodedSms sms = codec.smstotext(pdus[i]);
        WriteDecodedSms(standardOutput(), sms);
        // A failed PDU sets the exit status to 1 but does not stop the loop, so every PDU still
        // gets its report.
        if (!sms.ok())
            result = ExitNotDecoded;
    }
    return result;
}

}  // namespace

// The version option is answered before any command is looked at; --help and unknown options are
// handled by the parser's process call.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("telvorin-pdu"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Encodes a number and a text into SMS-SUBMIT PDUs, or decodes PDUs into their fields.\n"
        "\n"
        "  telvorin-pdu encode [--validity XX] [--report] [--reference N] NUMBER TEXT\n"
        "      Prints each PDU with its length for AT+CMGS=. NUMBER is the international\n"
        "      number (a leading + is dropped); TEXT '-' reads the text from standard input.\n"
        "      A text that fits the GSM 7-bit alphabet goes as 7-bit, otherwise as UCS2;\n"
        "      a long text is split into concatenated parts.\n"
        "  telvorin-pdu decode [PDU...]\n"
        "      Prints the fields of each PDU as the phone lists it (service centre field\n"
        "      first); without arguments, one PDU per line from standard input. The exit\n"
        "      status is 1 when a PDU is not accepted, truncated or garbled."));
    parser.addHelpOption();
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("encode or decode"));
    parser.addOption({QStringLiteral("validity"),
                      QStringLiteral("Relative validity octet as two hex digits (C4: 30 days, A7: 1 day, FF: the longest)."),
                      QStringLiteral("XX"), QStringLiteral("C4")});
    parser.addOption({QStringLiteral("report"), QStringLiteral("Ask for a delivery report.")});
    parser.addOption({QStringLiteral("reference"),
                      QStringLiteral("Reference (0-255) of the parts of a long message; derived from the text when not given."),
                      QStringLiteral("N")});
    // process exits the program on its own for --help and for options it does not know.
    parser.process(app);
    if (parser.isSet(version)) {
        standardOutput() << VersionText(QStringLiteral("telvorin-pdu")) << Qt::endl;
        return 0;
    }

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return failUsage(QStringLiteral("no command given"));
    // The first positional argument chooses the command; encode also needs the parser for its
    // options.
    if (args[0] == u"encode")
        return encode(parser, args);
    if (args[0] == u"decode")
        return decode(args);
    return failUsage(QStringLiteral("unknown command '%1'").arg(args[0]));
}
