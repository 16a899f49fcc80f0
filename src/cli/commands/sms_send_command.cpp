// SPDX-License-Identifier: GPL-3.0-or-later
// telvorin sms send: one message, as long as it needs to be.
#include "cli/lib/cli_context.h"
#include "cli/lib/command_args.h"
#include "cli/lib/command_table.h"
#include "cli/lib/terminal_output.h"
#include "common/chyba.h"
#include "cli/lib/usage_error.h"
#include "settings/settings_store.h"
#include "sms/codec/sms_send_fields.h"
#include "sms_session.h"

#include <QFile>

namespace {

// Reads all of standard input as UTF-8 up to its end, so a pipe must be closed before the message
// is built.
QString standardInputText() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw Chyba(QStringLiteral("cannot read standard input"));
    QString text = QString::fromUtf8(in.readAll());
    // The line end a shell's echo or a file's last line brings along.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// The named option's value as an integer from 1 to maximum; "0", "abc" or a value over maximum is
// a usage error naming the range.
int amountOf(const CommandArgs& args, const QString& name, int maximum) {
    bool ok = false;
    const int amount = args.value(name).toInt(&ok);
    if (!ok || amount < 1 || amount > maximum)
        throw UsageError(QStringLiteral("--%1 must be a number from 1 to %2").arg(name).arg(maximum));
    return amount;
}

int RunSmsSend(CliContext& context, const QStringList& arguments) {
    // --no-report is a flag, --days and --hours take values, and exactly two positional arguments
    // are required: the number and the text.
    const CommandArgs args = ParseCommandArgs(arguments, {QStringLiteral("no-report")},
                                              {QStringLiteral("days"), QStringLiteral("hours")}, 2, 2);
    // RecipientDigits returns no value for a number it refuses, which ends as a usage error before
    // anything else is checked.
    const std::optional<QString> number = RecipientDigits(args.positional[0]);
    if (!number)
        throw UsageError(QStringLiteral("the number must be 12 digits in international form, e.g. +420603123456"));
    // Both options are checked for together before either value is parsed, so "--days 0 --hours 5"
    // reports the conflict, not the range.
    if (args.values.contains(QStringLiteral("days")) && args.values.contains(QStringLiteral("hours")))
        throw UsageError(QStringLiteral("--days and --hours cannot be used together"));
    // Without either option the message is valid for MaxValidityDays days.
    QString validity = ValidityOctet(MaxValidityDays, ValidityUnit::Days);
    if (args.values.contains(QStringLiteral("days")))
        validity = ValidityOctet(amountOf(args, QStringLiteral("days"), MaxValidityDays), ValidityUnit::Days);
    if (args.values.contains(QStringLiteral("hours")))
        validity = ValidityOctet(amountOf(args, QStringLiteral("hours"), MaxValidityHours), ValidityUnit::Hours);
    // Only the exact word "-" reads standard input, so a text of a single "-" cannot be given on
    // the command line.
    const QString text = args.positional[1] == QLatin1String("-") ? standardInputText() : args.positional[1];
    // The service centre stored by the desktop program; without one the
    // phone's own setting stands.
    const QString centre = ServiceCentreNumber(LoadServiceCentre()).value_or(QString());

    SmsSession session(context);
    // A delivery report is requested unless --no-report is given; the port is opened only after
    // every argument and standard input have been read.
    const int parts = session.send({*number, text, validity, !args.has(QStringLiteral("no-report")), centre});
    // One part prints "sent", more print e.g. "sent in 3 parts".
    PrintResult(parts == 1 ? QStringLiteral("sent") : QStringLiteral("sent in %1 parts").arg(parts));
    return 0;
}

const CommandRegistration registration{
    {QStringLiteral("sms send"), QStringLiteral("NUMBER TEXT|-"),
     QStringLiteral("send a message (- reads its text from standard input); a long one goes in parts"),
     {{QStringLiteral("--days N"), QStringLiteral("valid for N days, 1 to 30 (default: 30)")},
      {QStringLiteral("--hours N"), QStringLiteral("valid for N hours, 1 to 24")},
      {QStringLiteral("--no-report"), QStringLiteral("ask for no delivery report")}},
     RunSmsSend}};

}  // namespace
