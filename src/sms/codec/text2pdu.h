// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "sms/codec/data_coding.h"
#include "sms/codec/user_data_header.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One SMS-SUBMIT PDU ready for "AT+CMGS=": the PDU in hex and the TPDU
// length (octets after the service-centre length octet) in decimal text.
struct SubmitPdu {
    QString pdu;
    QString length;
};

// How far decoding a PDU got.
enum class SmsParse {
    Ok,
    NotAccepted,  // no service-centre field this program reads: every field empty
    Truncated,    // the PDU ended before the fields its header announces
    Garbled,      // a character that is not a hex digit, or an odd number of digits
};

// The fields of one PDU from the phone's message store. When decoding stops
// early, the fields read before the fault are filled and the rest are empty
// (text holds the characters that were complete).
struct DecodedSms {
    QString serviceCentre;
    QString number;    // sender of a received message, recipient of a stored outgoing one
    QString dateTime;  // "dd.mm.yyyy hh:mm:ss" followed by three characters the message list removes
    QString text;
    bool outgoing = false;                          // SMS-SUBMIT layout
    quint8 dataCoding = 0;
    SmsAlphabet alphabet = SmsAlphabet::Gsm7;
    int messageClass = -1;                          // 0 to 3, -1 when none is given
    std::optional<SmsConcatenation> concatenation;  // from the user data header, when it has one
    SmsParse status = SmsParse::Ok;

    bool ok() const { return status == SmsParse::Ok; }
    // The four strings the message list shows: service centre, number, date and time, text.
    QStringList fourStrings() const { return {serviceCentre, number, dateTime, text}; }
};

// Converts between the text of a short message and the hex PDUs of PDU mode.
// Pure: no state between calls, no device.
class TText2pdu {
public:
    // Builds the SMS-SUBMIT PDUs for a text. number: the international number
    // without "+" (the caller checks it); validity: the relative validity
    // octet as two hex digits, sent unchanged. The text goes in the GSM 7-bit
    // alphabet when every character is in it or its extension table,
    // otherwise as UCS2. A text longer than one message (160 septets, 70 UCS2
    // characters) becomes concatenated parts of up to 153 septets or 67 UCS2
    // characters, each with a user data header that carries reference, part
    // number and count; the parts are sent one after another. The reference
    // should differ between long messages; without one it is derived from the
    // number and text. An empty text gives one PDU with empty user data.
    // Throws Chyba when a text needs more than 255 parts.
    QList<SubmitPdu> texttosms(const QString& number, const QString& text, const QString& validity,
                               bool deliveryReport,
                               std::optional<quint8> reference = std::nullopt) const;

    // Splits a PDU as the phone listed it (service-centre field first, a
    // trailing line end ignored) into its fields. It never throws and never
    // reads past the end of the PDU: see DecodedSms::status. A stored
    // outgoing message has no time stamp; its date and time are `now`.
    DecodedSms smstotext(const QString& pdu,
                         const QDateTime& now = QDateTime::currentDateTime()) const;

    // Replaces the characters of codes 0x05, 0x07 and 0x7F (the 7-bit
    // positions of é, ì and à, as raw septets would show) by e, i and a.
    QString MojeCZ(const QString& text) const;

    // UCS2 hex of a text: each UTF-16 unit as four upper-case hex digits.
    QString texttoucs2(const QString& text) const;

    // The text of UCS2 hex: each group of four digits is one UTF-16 unit.
    // Stops at a group that is not hex; fewer than four leftover digits are ignored.
    QString ucs2totext(const QString& hex) const;
};
