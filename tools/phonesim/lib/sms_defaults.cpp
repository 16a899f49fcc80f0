// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms_defaults.h"

#include "sms_pdu.h"

namespace phonesim {

namespace {

const QString ServiceCentre = QStringLiteral("+420603052000");

// Every default time falls in one fixed month, so only the day and the clock vary between
// messages.
QDateTime at(int day, int hour, int minute, int second) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second));
}

SmsMessage received(int index, SmsStatus status, const QString& sender, const QDateTime& time,
                    const sms::Text& text) {
    // Each received message carries a zone of 4 quarter-hours, one hour ahead of UTC, which
    // deliverPdu's bcd writes as the octet 0x40.
    return {index, status, sms::deliverPdu(ServiceCentre, sender, time, 4, text)};
}

SmsMessage stored(int index, SmsStatus status, const QString& recipient, const sms::Text& text) {
    // Stored outgoing messages have no time stamp; submitPdu writes a relative validity in its
    // place.
    return {index, status, sms::submitPdu(ServiceCentre, recipient, text)};
}

}  // namespace

QList<SmsMessage> defaultMessages() {
    using sms::Text;
    // A long message the sender's phone split in two: 153 characters in the
    // first part, the rest in the second, both with a concatenation header.
    const QString longText = QStringLiteral(
        "Ahoj, posilam slibeny popis cesty: z nadrazi rovne az ke kostelu, pak doleva do ulice Na Vysluni, "
        "druhy dum vpravo, zvonek 'Novakovi'. Kdyby neco, volej. Budeme doma od sesti, vezmi s sebou ");
    // With the six-octet concatenation header, userData adds 1 fill bit to reach 7 header septets,
    // so part one's 7 + 153 septets exactly meet the 160-septet limit.
    const QString part1 = longText.left(153);
    // Part two takes what follows character 153 and ends with a word kept out of longText, so
    // longText alone is not the whole message.
    const QString part2 = longText.mid(153) + QStringLiteral("kytaru!");
    // Indexes skip 6 and jump from 12 to 105, so the store starts with gaps and SmsStore::add
    // fills slot 6 first. The set covers 7-bit and UCS2 bodies, an alphanumeric sender, a national
    // number without '+', a concatenated pair and all four statuses.
    return {
        received(1, SmsStatus::ReceivedRead, QStringLiteral("+420603123456"), at(1, 9, 15, 2),
                 Text{QStringLiteral("Ahoj, zitra v 10 u kina?"), false, {}}),
        received(2, SmsStatus::ReceivedUnread, QStringLiteral("+420777888999"), at(2, 18, 40, 55),
                 Text{QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy."), true, {}}),
        received(3, SmsStatus::ReceivedRead, QStringLiteral("+420605111222"), at(3, 12, 0, 10),
                 Text{part1, false, sms::Concatenation{0x2A, 2, 1}}),
        received(4, SmsStatus::ReceivedRead, QStringLiteral("+420605111222"), at(3, 12, 0, 12),
                 Text{part2, false, sms::Concatenation{0x2A, 2, 2}}),
        received(5, SmsStatus::ReceivedUnread, QStringLiteral("INFO SMS"), at(4, 7, 30, 0),
                 Text{QStringLiteral("Vas kredit je 250 Kc. Platnost do 31.12."), false, {}}),
        received(7, SmsStatus::ReceivedRead, QStringLiteral("+42060312345"), at(5, 20, 5, 45),
                 Text{QStringLiteral("Café v pet? Ja platim."), false, {}}),
        received(8, SmsStatus::ReceivedRead, QStringLiteral("603987654"), at(6, 10, 11, 12),
                 Text{QStringLiteral("Volej mi prosim."), false, {}}),
        received(9, SmsStatus::ReceivedUnread, QStringLiteral("+420731555444"), at(7, 8, 2, 0),
                 Text{QStringLiteral("Dobrý den, zásilka č. 4711 dorazí zítra mezi 8:00 a 12:00."), true, {}}),
        stored(10, SmsStatus::StoredUnsent, QStringLiteral("+420603123456"),
               Text{QStringLiteral("Prijdu pozdeji."), false, {}}),
        stored(11, SmsStatus::StoredSent, QStringLiteral("+420777888999"),
               Text{QStringLiteral("Děkuji, těším se!"), true, {}}),
        received(12, SmsStatus::ReceivedRead, QStringLiteral("+420608000111"), at(8, 16, 45, 30),
                 Text{QStringLiteral("Ahoj 12"), false, {}}),
        received(105, SmsStatus::ReceivedRead, QStringLiteral("+420602101010"), at(9, 13, 14, 15),
                 Text{QStringLiteral("Schuzka presunuta na 14:30."), false, {}}),
    };
}

}  // namespace phonesim
