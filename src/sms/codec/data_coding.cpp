// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/data_coding.h"

SmsAlphabet AlphabetOfDataCoding(quint8 dcs) {
    switch (dcs >> 4) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x4:
    case 0x5:
    case 0x6:
    case 0x7:
        // General data coding (and the same marked for automatic deletion).
        // Compressed text cannot be read as characters; it is shown as the
        // octets it is.
        if (dcs & 0x20)
            return SmsAlphabet::Data8;
        switch ((dcs >> 2) & 0x03) {
        case 1:
            return SmsAlphabet::Data8;
        case 2:
            return SmsAlphabet::Ucs2;
        default:  // 0, and the reserved 3, which receivers take as 7-bit
            return SmsAlphabet::Gsm7;
        }
    case 0xE:  // message waiting indication, store message, UCS2
        return SmsAlphabet::Ucs2;
    case 0xF:  // data coding / message class
        return (dcs & 0x04) ? SmsAlphabet::Data8 : SmsAlphabet::Gsm7;
    default:  // reserved groups and message waiting with the default alphabet
        return SmsAlphabet::Gsm7;
    }
}

int MessageClassOfDataCoding(quint8 dcs) {
    const int group = dcs >> 4;
    const bool general = group < 0x8 && (dcs & 0x10);
    if (general || group == 0xF)
        return dcs & 0x03;
    return -1;
}
