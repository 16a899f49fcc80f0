// SPDX-License-Identifier: GPL-3.0-or-later
#include "at_interpreter.h"

#include "fault_plan.h"
#include "sms_pdu.h"
#include "sms_store.h"

namespace phonesim {

namespace {

// Lines and PDUs longer than this keep their first 1024 characters, and the rest is dropped.
constexpr qsizetype MaxLine = 1024;
constexpr char CtrlZ = 0x1A;
constexpr char Escape = 0x1B;

const QByteArray Ok = "OK";
const QByteArray Error = "ERROR";
const QByteArray InvalidPdu = "+CMS ERROR: 304";
const QByteArray InvalidIndex = "+CMS ERROR: 321";

// Information lines of a reply followed by its result code.
QByteArray withResult(const QByteArray& information, const QByteArray& result) {
    // With information the reply is the information, a blank line, then the result; respond then
    // wraps it in CR LF, so "+CMGF: 0" goes out as "\r\n+CMGF: 0\r\n\r\nOK\r\n".
    return information.isEmpty() ? result : information + "\r\n\r\n" + result;
}

QByteArray cmsErrorText(int code) {
    return "+CMS ERROR: " + QByteArray::number(code);
}

// The text is trimmed before parsing; a failed parse still writes 0 to *value and returns false.
bool toNumber(const QByteArray& text, int* value) {
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

// Strips one pair of surrounding quotes after trimming; a lone quote character is at least two
// bytes short of a pair and is returned unchanged.
QByteArray unquoted(QByteArray text) {
    text = text.trimmed();
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        return text.mid(1, text.size() - 2);
    return text;
}

}  // namespace

// echoAtStart is both the first echo state and the one ATZ returns to.
AtInterpreter::AtInterpreter(SmsStore& store, FaultPlan& faults, std::chrono::milliseconds replyGap, bool echoAtStart)
    : store(store), faults(faults), replyGap(replyGap), echoAtStart(echoAtStart), echoOn(echoAtStart) {}

void AtInterpreter::respond(ReplySink& sink, const QByteArray& text) {
    sink.reply("\r\n" + text + "\r\n", replyGap);
}

// Bytes are taken one at a time and counted in outcome.consumed; once a command switches to OBEX
// the loop returns at once, so the count marks where the OBEX bytes begin in the input.
AtInterpreter::Outcome AtInterpreter::feed(const QByteArray& bytes, ReplySink& sink) {
    Outcome outcome;
    for (const char c : bytes) {
        ++outcome.consumed;
        if (takingPdu) {
            // The phone reads the PDU only once its prompt is on the line;
            // what a client sends sooner is lost to it, so the PDU is refused.
            if (c != '\r' && c != '\n' && !sink.drained())
                pduTooEarly = true;
            // Ctrl-Z submits the PDU collected so far, while Escape drops it and answers OK.
            if (c == CtrlZ) {
                finishPdu(sink);
            } else if (c == Escape) {
                takingPdu = false;
                if (echoOn)
                    sink.echo(pdu);
                pdu.clear();
                respond(sink, Ok);  // sending cancelled
            } else if (c != '\r' && c != '\n' && pdu.size() < MaxLine) {
                pdu.append(c);
            }
            continue;
        }
        if (c == '\n' && line.isEmpty())
            continue;  // the second half of a CR LF line end
        if (c != '\r') {
            // A backspace removes the last character of the line, if there is one.
            if (c == 0x08) {
                line.chop(1);
            } else if (line.size() < MaxLine) {
                line.append(c);
            }
            // The escape sequence; in AT mode it is already where it leads.
            if (line == "+++")
                line.clear();
            continue;
        }
        // A CR ends the command; the line is copied and cleared first, so execute starts from an
        // empty buffer for the next command.
        const QByteArray command = line;
        line.clear();
        if (echoOn)
            sink.echo(command + '\r');
        // After the switch to OBEX the AT parser stops here, and any bytes left in this call are
        // for the caller.
        if (execute(command, sink)) {
            outcome.enterObex = true;
            return outcome;
        }
    }
    return outcome;
}

bool AtInterpreter::execute(const QByteArray& commandLine, ReplySink& sink) {
    // A modem looks for "AT" and ignores any noise in front of it.
    const qsizetype start = commandLine.toUpper().indexOf("AT");
    if (start < 0)
        return false;
    const QByteArray command = commandLine.mid(start);
    // Every command line counts as a request for the fault plan, which lets it pick the nth
    // request to fail.
    faults.beginRequest(command);
    // A scripted plain ERROR comes before any parsing, so even a valid command is refused.
    if (faults.answersError(command)) {
        respond(sink, Error);
        return false;
    }
    const QByteArray body = command.mid(2).trimmed();
    const QByteArray upper = body.toUpper();
    const std::optional<int> cmsError = faults.cmsErrorFor(command);
    if (upper.startsWith("+CMGS=")) {
        int length = 0;
        // The length must be 1 to 176; anything else gets ERROR without a prompt.
        if (!toNumber(body.mid(6), &length) || length < 1 || length > 176) {
            respond(sink, Error);
            return false;
        }
        pduLength = length;
        pdu.clear();
        pduTooEarly = false;
        // A scripted CMS error for the send is held back until the PDU has arrived and been
        // checked.
        sendFailure = cmsError;
        takingPdu = true;
        // The "> " prompt has no line end after it, and the PDU is read from here on.
        sink.reply("\r\n> ", replyGap);
        return false;
    }
    if (cmsError) {
        respond(sink, cmsErrorText(*cmsError));
        return false;
    }
    respond(sink, answer(body));
    // Only ^SQWE=3 switches to OBEX, and only after its OK has gone out; a scripted CMS error
    // returns earlier and leaves the link in AT mode.
    return upper == "^SQWE=3";
}

QByteArray AtInterpreter::answer(const QByteArray& body) {
    const QByteArray upper = body.toUpper();
    // A bare AT, ATZ and AT&F all answer OK; ATZ returns echo to its starting state, and AT&F
    // turns it on.
    if (upper.isEmpty() || upper == "Z" || upper == "&F") {
        if (upper == "Z")
            echoOn = echoAtStart;  // the stored profile
        else if (upper == "&F")
            echoOn = true;  // the factory setting
        return Ok;
    }
    if (upper == "E0" || upper == "E1" || upper == "E") {
        // A bare "E" means the same as E0 and turns echo off.
        echoOn = upper == "E1";
        return Ok;
    }
    if (upper == "I")
        return withResult("Simulated phone", Ok);
    if (upper == "^SQWE=0" || upper == "^SQWE=3")
        return Ok;
    if (upper == "^SQWE?")
        return withResult("^SQWE: 0", Ok);
    if (upper == "^SQWE=?")
        return withResult("^SQWE: (0,3)", Ok);
    // Only PDU mode is offered on this interface.
    if (upper == "+CMGF=0")
        return Ok;
    if (upper == "+CMGF?")
        return withResult("+CMGF: 0", Ok);
    if (upper == "+CMGF=?")
        return withResult("+CMGF: (0)", Ok);
    if (upper.startsWith("+CSCA=")) {
        // Only the first field, unquoted, is kept, and it must be 1 to 20 characters long; any
        // type field after it is ignored.
        const QByteArray number = unquoted(body.mid(6).split(',').first());
        if (number.isEmpty() || number.size() > 20)
            return Error;
        serviceCentre = QString::fromLatin1(number);
        return Ok;
    }
    if (upper == "+CSCA?")
        return withResult("+CSCA: \"" + serviceCentre.toLatin1() + "\"," +
                              (serviceCentre.startsWith(u'+') ? "145" : "129"),
                          Ok);
    if (upper.startsWith("+CPMS"))
        return storageStatus(upper.mid(5));
    if (upper == "+CMGL=?")
        return withResult("+CMGL: (0-4)", Ok);
    // Without a status the list is the same as for status 0.
    if (upper == "+CMGL")
        return listMessages(0);
    if (upper.startsWith("+CMGL=")) {
        int status = 0;
        if (!toNumber(upper.mid(6), &status) || status < 0 || status > 4)
            return Error;
        return listMessages(status);
    }
    if (upper.startsWith("+CMGR=")) {
        int index = 0;
        if (!toNumber(upper.mid(6), &index))
            return Error;
        return readMessage(index);
    }
    if (upper == "+CMGD=?")
        return withResult("+CMGD: (1-150),(0-4)", Ok);
    if (upper.startsWith("+CMGD="))
        return deleteMessages(upper.mid(6));
    return Error;
}

// Each message shows its index, its status and its TPDU length, with its hex on the next line;
// with no messages only OK is returned.
QByteArray AtInterpreter::listMessages(int status) {
    QByteArray text;
    for (const SmsMessage& m : store.list(status)) {
        if (!text.isEmpty())
            text += "\r\n";
        text += "+CMGL: " + QByteArray::number(m.index) + ',' + QByteArray::number(int(m.status)) + ",," +
                QByteArray::number(sms::tpduLength(m.pdu)) + "\r\n" + m.pdu;
    }
    return withResult(text, Ok);
}

QByteArray AtInterpreter::readMessage(int index) {
    const std::optional<SmsMessage> m = store.read(index);
    // An unknown index gets the CMS error alone, without any OK after it.
    if (!m)
        return InvalidIndex;
    return withResult("+CMGR: " + QByteArray::number(int(m->status)) + ",," +
                          QByteArray::number(sms::tpduLength(m->pdu)) + "\r\n" + m->pdu,
                      Ok);
}

QByteArray AtInterpreter::deleteMessages(const QByteArray& arguments) {
    const QList<QByteArray> fields = arguments.split(',');
    int index = 0;
    int flag = 0;
    // Takes an index and an optional flag from 0 to 4; an empty argument or a third field is
    // answered with ERROR.
    if (fields.size() > 2 || !toNumber(fields[0], &index) || (fields.size() == 2 && !toNumber(fields[1], &flag)) ||
        flag < 0 || flag > 4)
        return Error;
    // A non-zero flag deletes by flag and ignores the index, so "1,4" has the store apply flag 4;
    // with flag 0 only that index goes.
    if (flag > 0) {
        store.removeByFlag(flag);
        return Ok;
    }
    return store.remove(index) ? Ok : InvalidIndex;
}

// The same used and capacity figures are shown for all three memory slots whichever memory is
// named.
QByteArray AtInterpreter::storageStatus(const QByteArray& arguments) {
    const QByteArray used = QByteArray::number(store.count());
    const QByteArray total = QByteArray::number(SmsStore::Capacity);
    const QByteArray figures = used + ',' + total;
    if (arguments == "?")
        return withResult("+CPMS: \"ME\"," + figures + ",\"ME\"," + figures + ",\"ME\"," + figures, Ok);
    if (arguments == "=?")
        return withResult("+CPMS: (\"ME\",\"SM\"),(\"ME\",\"SM\"),(\"ME\",\"SM\")", Ok);
    // The set form takes up to three names out of ME, SM and MT; "=\"SM\"" answers "+CPMS:
    // n,cap,n,cap,n,cap".
    if (!arguments.startsWith('='))
        return Error;
    const QList<QByteArray> memories = arguments.mid(1).split(',');
    if (memories.size() > 3)
        return Error;
    for (const QByteArray& memory : memories) {
        const QByteArray name = unquoted(memory);
        if (name != "ME" && name != "SM" && name != "MT")
            return Error;
    }
    return withResult("+CPMS: " + figures + ',' + figures + ',' + figures, Ok);
}

// The PDU is refused if it came before the prompt or if its TPDU length differs from the length
// given with +CMGS.
void AtInterpreter::finishPdu(ReplySink& sink) {
    takingPdu = false;
    const QByteArray hex = pdu.trimmed();
    pdu.clear();
    if (echoOn)
        sink.echo(hex);
    if (pduTooEarly || sms::tpduLength(hex) != pduLength) {
        respond(sink, InvalidPdu);
        return;
    }
    const QByteArray octets = QByteArray::fromHex(hex);
    // The first octet gives the service centre field's length, and the submit check starts just
    // after that field.
    const int centreLength = quint8(octets[0]);
    if (!sms::isWellFormedSubmit(octets.mid(1 + centreLength))) {
        respond(sink, InvalidPdu);
        return;
    }
    // A scripted send failure applies only to a PDU that passed every check.
    if (sendFailure) {
        respond(sink, cmsErrorText(*sendFailure));
        return;
    }
    // The phone keeps a copy among its sent messages, with the service centre
    // it used when the PDU named none.
    QByteArray stored = hex.toUpper();
    // When the PDU names no centre, its "00" field is replaced by the stored service centre before
    // the copy is saved.
    if (centreLength == 0 && !serviceCentre.isEmpty())
        stored = sms::serviceCentreField(serviceCentre).toHex().toUpper() + stored.mid(2);
    store.add(SmsStatus::StoredSent, stored);
    const int reference = messageReference;
    // The reference counts up for each accepted message and wraps from 255 back to 0.
    messageReference = (messageReference + 1) % 256;
    respond(sink, withResult("+CMGS: " + QByteArray::number(reference), Ok));
}

}  // namespace phonesim
