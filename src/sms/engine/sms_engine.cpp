// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/engine/sms_engine.h"

#include "common/chyba.h"
#include "link/serial_channel.h"
#include "sms/codec/sms_list_reply.h"
#include "sms/codec/text2pdu.h"

#include <QEventLoop>
#include <algorithm>

namespace {

// Ends the PDU that is written after the prompt.
constexpr char CtrlZ = 0x1A;
// Leaves the phone's PDU entry without sending anything.
constexpr char Escape = 0x1B;

QByteArray commandLine(const QByteArray& command) { return command + '\r'; }

}  // namespace

// The timer is single-shot and is started again for each step and each received chunk, so it fires
// only after a whole limit of silence.
SmsEngine::SmsEngine(SerialChannel& channel, QObject* parent) : QObject(parent), channel(channel) {
    silence.setSingleShot(true);
    connect(&silence, &QTimer::timeout, this, &SmsEngine::silenceExpired);
}

SmsEngine::~SmsEngine() = default;

// Both commands are Result steps; only the AT+CMGL answer is kept as the listing, in stepAnswered.
void SmsEngine::readList(SmsStatusFilter filter) {
    const QByteArray list = "AT+CMGL=" + QByteArray::number(static_cast<int>(filter));
    begin(Operation::List, {{commandLine("AT+CMGF=0"), "AT+CMGF=0", Expect::Result},
                            {commandLine(list), list, Expect::Result}});
}

bool SmsEngine::refuseWhenBusy() {
    if (!busy())
        return false;
    // One operation at a time; a second one is refused, not queued.
    Q_EMIT failed(QStringLiteral("The phone is still busy with the previous command."));
    return true;
}

void SmsEngine::send(const SmsOutgoing& message) {
    // Checked before the conversion as well as in begin. The failure path below calls fail, which
    // clears the steps and emits finished, so it must not run while another operation is in
    // progress.
    if (refuseWhenBusy())
        return;
    QList<SubmitPdu> pdus;
    try {
        pdus = TText2pdu().texttosms(message.number, message.text, message.validity, message.deliveryReport);
    } catch (const std::exception& failure) {
        // The failure then belongs to a send. fail emits failed and finished at once and leaves
        // busy() false, so waitUntilFinished returns without waiting.
        operation = Operation::Send;
        fail(FailureText(failure));
        return;
    }
    // Phones left in text mode refuse PDUs: PDU mode first.
    QList<Step> plan = {{commandLine("AT+CMGF=0"), "AT+CMGF=0", Expect::Result}};
    if (!message.serviceCentre.isEmpty()) {
        const QByteArray centre = "at+csca=\"" + message.serviceCentre.toLatin1() + '"';
        plan.append({commandLine(centre), centre, Expect::Result});
    }
    // Each part takes two steps: the command waits for the prompt, then the PDU waits for +CMGS
    // and OK under the longer send limit.
    for (const SubmitPdu& part : pdus) {
        const QByteArray submit = "AT+CMGS=" + part.length.toLatin1();
        plan.append({commandLine(submit), submit, Expect::Prompt});
        plan.append({part.pdu.toLatin1() + CtrlZ, part.pdu.toLatin1(), Expect::SendResult});
    }
    begin(Operation::Send, plan);
}

void SmsEngine::remove(const QList<int>& indexes) {
    QList<Step> plan;
    for (const int index : indexes) {
        const QByteArray command = "AT+CMGD=" + QByteArray::number(index);
        plan.append({commandLine(command), command, Expect::Result});
    }
    begin(Operation::Delete, plan);
}

void SmsEngine::begin(Operation next, QList<Step> plan) {
    // remove and readList rely on this check alone.
    if (refuseWhenBusy())
        return;
    operation = next;
    // The previous operation's state is cleared. An empty plan, as remove gets for no indexes,
    // ends at once with the success signal.
    steps = plan;
    listing.clear();
    partsSent = 0;
    // Whatever an earlier answer left on the line is not part of this one.
    reader.reset();
    if (steps.isEmpty()) {
        end();
        return;
    }
    writeNextStep();
}

void SmsEngine::writeNextStep() {
    const Step& step = steps.first();
    // The reader is given this step's echo line and whether the step ends on the prompt. The timer
    // starts before the write, and a failing write stops it through fail.
    reader.start(step.echo, step.expect == Expect::Prompt);
    silence.start(limitOf(step.expect));
    try {
        channel.Write(step.bytes);
    } catch (const std::exception& failure) {
        fail(FailureText(failure));
    }
}

void SmsEngine::received(const QByteArray& bytes) {
    if (!busy() || bytes.isEmpty())
        return;
    // Any bytes start the current step's limit again, so a phone that is slow but still talking is
    // not cut off.
    silence.start(limitOf(steps.first().expect));
    if (reader.feed(bytes))
        stepAnswered();
}

void SmsEngine::stepAnswered() {
    const Step step = steps.first();
    if (reader.failed()) {
        // Builds for example "+CMS ERROR: 500" from the reader's code; a plain ERROR has no code.
        const QString result = reader.result() == AtReplyReader::Final::Error
                                   ? QStringLiteral("ERROR")
                                   : (reader.result() == AtReplyReader::Final::CmsError ? QStringLiteral("+CMS ERROR: %1")
                                                                                        : QStringLiteral("+CME ERROR: %1"))
                                         .arg(reader.errorCode());
        fail(QStringLiteral("The phone answered %1 to %2.").arg(result, commandName(step)));
        return;
    }
    // A Prompt step must end on the prompt and the other steps on OK; any other final answer fails
    // the operation.
    const bool expected = step.expect == Expect::Prompt ? reader.result() == AtReplyReader::Final::Prompt
                                                        : reader.result() == AtReplyReader::Final::Ok;
    if (!expected) {
        fail(QStringLiteral("The phone gave an unexpected answer to %1.").arg(commandName(step)));
        return;
    }
    if (step.expect == Expect::SendResult) {
        // OK alone is not enough for a PDU: only a +CMGS line shows that the phone took the part,
        // and partsSent counts those lines.
        const bool reference = std::any_of(reader.lines().cbegin(), reader.lines().cend(),
                                           [](const QByteArray& line) { return line.startsWith("+CMGS:"); });
        if (!reference) {
            fail(QStringLiteral("The phone did not confirm part %1 of the message.").arg(partsSent + 1));
            return;
        }
        ++partsSent;
    }
    // With one step left in a List operation, this is the AT+CMGL answer; the AT+CMGF=0 answer
    // before it is not kept.
    if (operation == Operation::List && steps.size() == 1)
        listing = reader.lines().join("\r\n");
    // Taken before the next step resets the reader. Bytes that came after this answer are fed to
    // the next step once it has been written, unless writing it failed.
    const QByteArray rest = reader.takeRest();
    steps.removeFirst();
    if (steps.isEmpty()) {
        end();
        return;
    }
    writeNextStep();
    if (busy() && !rest.isEmpty())
        received(rest);
}

void SmsEngine::silenceExpired() {
    if (!busy())
        return;
    // Reached only when the current step's limit has passed with no bytes.
    const Step& step = steps.first();
    if (step.expect == Expect::Prompt) {
        // The prompt may still come: the phone must not take what follows
        // as the message.
        try {
            channel.Write(QByteArray(1, Escape));
        } catch (const std::exception&) {
            // The line is gone; the failure below says enough.
        }
    }
    // After a PDU, the part may still reach the network, so the text says it may not have been
    // sent.
    if (step.expect == Expect::SendResult)
        fail(QStringLiteral("The phone did not confirm part %1 of the message: it may not have been sent.")
                 .arg(partsSent + 1));
    else
        fail(QStringLiteral("The phone did not answer %1.").arg(commandName(step)));
}

void SmsEngine::fail(const QString& message) {
    steps.clear();
    silence.stop();
    reader.reset();
    operation = Operation::None;
    Q_EMIT failed(message);
    Q_EMIT finished();
}

void SmsEngine::end() {
    silence.stop();
    // operation is reset before the signals. A slot that starts the next operation, as the SMS tab
    // does on removed, sets its own operation, and a reset after the emit would wipe it out.
    const Operation done = operation;
    operation = Operation::None;
    switch (done) {
    case Operation::List: Q_EMIT listRead(SmsRowsFromEntries(SmsListEntries(listing))); break;
    case Operation::Send: Q_EMIT sent(partsSent); break;
    case Operation::Delete: Q_EMIT removed(); break;
    case Operation::None: break;
    }
    Q_EMIT finished();
}

void SmsEngine::waitUntilFinished() {
    // Returns at once when nothing runs, as after a send that failed before its first write;
    // otherwise a nested event loop runs until finished.
    if (!busy())
        return;
    QEventLoop loop;
    connect(this, &SmsEngine::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

int SmsEngine::limitOf(Expect expect) const {
    switch (expect) {
    case Expect::Result: return limits.commandMs;
    case Expect::Prompt: return limits.promptMs;
    case Expect::SendResult: return limits.sendMs;
    }
    // Reached only for a value outside the three enumerators.
    return limits.commandMs;
}

QString SmsEngine::commandName(const Step& step) const {
    // A PDU step's echo is the hex PDU, so that step is named as the message instead.
    return step.expect == Expect::SendResult ? QStringLiteral("the message") : QString::fromLatin1(step.echo);
}
