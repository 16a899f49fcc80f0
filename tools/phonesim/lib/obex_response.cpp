// SPDX-License-Identifier: GPL-3.0-or-later
#include "obex_response.h"

#include "byte_order.h"

namespace phonesim::obex {

Response& Response::raw(const QByteArray& bytesToAdd) {
    content.append(bytesToAdd);
    return *this;
}

Response& Response::bytes(quint8 id, const QByteArray& value) {
    content.append(char(id));
    // The length counts the id and its own two bytes: a 16-byte Who value is written as 19.
    appendU16(content, quint16(value.size() + HeaderOverhead));
    content.append(value);
    return *this;
}

Response& Response::quad(quint8 id, quint32 value) {
    content.append(char(id));
    appendU32(content, value);
    return *this;
}

QByteArray Response::encode() const {
    QByteArray packet;
    packet.reserve(size());
    packet.append(char(code));
    // The packet length is 3 plus the content; a bare code with one Connection Id quad makes 8
    // bytes.
    appendU16(packet, quint16(size()));
    packet.append(content);
    return packet;
}

}  // namespace phonesim::obex
