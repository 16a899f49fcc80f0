// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdu_report.h"

namespace {

// A value that none of the cases match gives an empty name.
QString alphabetName(SmsAlphabet alphabet) {
    switch (alphabet) {
    case SmsAlphabet::Gsm7:
        return QStringLiteral("GSM 7-bit");
    case SmsAlphabet::Data8:
        return QStringLiteral("8-bit data");
    case SmsAlphabet::Ucs2:
        return QStringLiteral("UCS2");
    }
    return {};
}

// Each status is shown with the reason a PDU gets that status, so a user can tell what to check.
QString statusName(SmsParse status) {
    switch (status) {
    case SmsParse::Ok:
        return QStringLiteral("ok");
    case SmsParse::NotAccepted:
        return QStringLiteral("not accepted (the PDU must start with the service centre field 0791 or 00)");
    case SmsParse::Truncated:
        return QStringLiteral("truncated (the PDU ends before the fields its header announces)");
    case SmsParse::Garbled:
        return QStringLiteral("garbled (a character that is not a hex digit, or an odd number of digits)");
    }
    return {};
}

}  // namespace

void WriteSubmitPdus(QTextStream& out, const QList<SubmitPdu>& pdus) {
    for (qsizetype i = 0; i < pdus.size(); ++i) {
        // Part headers are written only when the text was split, so a single PDU shows just its
        // length and hex.
        if (pdus.size() > 1)
            out << "part " << (i + 1) << " of " << pdus.size() << '\n';
        out << "length: " << pdus[i].length << '\n';
        out << "pdu: " << pdus[i].pdu << '\n';
    }
}

void WriteDecodedSms(QTextStream& out, const DecodedSms& sms) {
    out << "status: " << statusName(sms.status) << '\n';
    // A PDU that is not accepted has no fields to show; truncated and garbled ones still print
    // what was decoded.
    if (sms.status == SmsParse::NotAccepted)
        return;
    out << "service centre: " << sms.serviceCentre << '\n';
    out << "type: " << (sms.outgoing ? "SMS-SUBMIT (stored outgoing)" : "SMS-DELIVER (received)") << '\n';
    out << "number: " << sms.number << '\n';
    out << "date and time: " << sms.dateTime << '\n';
    // The data coding is shown as two uppercase hex digits: 8 prints as "08", followed by its
    // alphabet.
    out << "data coding: " << QString::number(sms.dataCoding, 16).rightJustified(2, u'0').toUpper() << " ("
        << alphabetName(sms.alphabet) << ")\n";
    // A negative message class stands for no class and is shown as "none".
    out << "class: " << (sms.messageClass < 0 ? QStringLiteral("none") : QString::number(sms.messageClass)) << '\n';
    if (sms.concatenation)
        out << "concatenation: reference " << sms.concatenation->reference << ", part " << sms.concatenation->part
            << " of " << sms.concatenation->count << '\n';
    out << "text: " << sms.text << '\n';
}
