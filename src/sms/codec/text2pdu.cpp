// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/text2pdu.h"

#include "obex/codec/utf16be.h"
#include "sms/codec/hex_octets.h"

QString TText2pdu::MojeCZ(const QString& text) const {
    QString result = text;
    // Each UTF-16 unit of the copy is replaced in place; every other character is kept.
    for (QChar& c : result) {
        switch (c.unicode()) {
        case 0x05:
            c = u'e';
            break;
        case 0x07:
            c = u'i';
            break;
        case 0x7F:
            c = u'a';
            break;
        default:
            break;
        }
    }
    return result;
}

QString TText2pdu::texttoucs2(const QString& text) const {
    // Each UTF-16 unit becomes two big-endian octets and then four hex digits.
    return HexFromOctets(Utf16BeFromText(text));
}

QString TText2pdu::ucs2totext(const QString& hex) const {
    // Only the octets that OctetsFromHex could read are turned back into text; its other result
    // fields are not used.
    return TextFromUtf16Be(OctetsFromHex(hex).octets);
}
