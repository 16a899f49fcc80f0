// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/sms_length.h"

#include "common/chyba.h"
#include "sms/codec/gsm_alphabet.h"
#include "sms/codec/message_limits.h"
#include "sms/codec/text2pdu.h"

using namespace SmsLimits;

SmsLength MeasureSms(const QString& text) {
    const std::optional<QByteArray> septets = GsmSeptetsFromText(text);
    SmsLength length;
    length.used = static_cast<int>(septets ? septets->size() : text.size());
    // The parts as the encoder cuts them: it never splits an escape pair or
    // a surrogate pair, so only it knows their number for sure.
    try {
        length.parts = static_cast<int>(
            TText2pdu().texttosms(QStringLiteral("000000000000"), text, QStringLiteral("00"), false, 0).size());
    } catch (const Chyba&) {
        length.parts = 0;
    }
    if (length.parts == 1)
        length.limit = septets ? SingleSeptets : SingleUcs2;
    else
        length.limit = (length.parts == 0 ? MaxParts : length.parts) * (septets ? PartSeptets : PartUcs2);
    return length;
}
