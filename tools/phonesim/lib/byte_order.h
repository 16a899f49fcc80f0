// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QtGlobal>

// Big-endian helpers for OBEX lengths and values. Callers check the bounds
// before reading.
namespace phonesim {

inline void appendU16(QByteArray& out, quint16 value) {
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

inline void appendU32(QByteArray& out, quint32 value) {
    appendU16(out, quint16(value >> 16));
    appendU16(out, quint16(value & 0xFFFF));
}

inline quint16 readU16(const QByteArray& in, qsizetype at) {
    return quint16((quint8(in[at]) << 8) | quint8(in[at + 1]));
}

inline quint32 readU32(const QByteArray& in, qsizetype at) {
    return (quint32(readU16(in, at)) << 16) | readU16(in, at + 2);
}

inline void putU16(QByteArray& out, qsizetype at, quint16 value) {
    out[at] = char(value >> 8);
    out[at + 1] = char(value & 0xFF);
}

}  // namespace phonesim
