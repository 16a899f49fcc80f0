// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// Short-message PDUs as GSM 03.40 lays them out and GSM 03.38 codes their
// text: what the phone keeps in its message store and checks in what it is
// asked to send. PDUs are held as upper-case hex text, as the line carries
// them.
namespace phonesim::sms {

struct Concatenation {
    quint8 reference = 0;
    quint8 total = 0;
    quint8 part = 0;
};

struct Text {
    QString body;
    bool ucs2 = false;
    std::optional<Concatenation> concatenation;
};

// GSM 7-bit default alphabet for the characters the phone's own messages
// use; empty for a character it has no code for.
std::optional<QByteArray> toGsm7(const QString& text);
// Septets packed into octets from bit `fillBits` of the first octet on.
QByteArray packSeptets(const QByteArray& septets, int fillBits = 0);

// The service-centre field: length octet, type, swapped digits ("00" when
// the number is empty).
QByteArray serviceCentreField(const QString& number);

// A received message (SMS-DELIVER) with the service-centre field in front.
// The sender may be "+digits", "digits" or an alphanumeric name.
QByteArray deliverPdu(const QString& serviceCentre, const QString& sender, const QDateTime& sent,
                      int zoneQuarters, const Text& text);
// A stored outgoing message (SMS-SUBMIT, relative validity).
QByteArray submitPdu(const QString& serviceCentre, const QString& recipient, const Text& text);

// Octets after the service-centre field, the number AT+CMGL reports and
// AT+CMGS expects; -1 when the text is not hex or too short for its field.
int tpduLength(const QByteArray& hexPdu);
// Whether the octets are one whole SMS-SUBMIT whose fields end exactly where
// the octets do.
bool isWellFormedSubmit(const QByteArray& tpdu);

}  // namespace phonesim::sms
