// SPDX-License-Identifier: GPL-3.0-or-later
#include "sms/codec/sms_backup_formats.h"

#include <QStringEncoder>
#include <QtEndian>

namespace {

constexpr quint16 BofRecord = 0x0809;
constexpr quint16 CodePageRecord = 0x0042;
constexpr quint16 LabelRecord = 0x0204;
constexpr quint16 EofRecord = 0x000A;
constexpr quint16 WorksheetSubstream = 0x0010;
constexpr quint16 WindowsCentralEurope = 1250;
constexpr qsizetype LabelHeader = 8;
constexpr qsizetype MaxRecordData = 0xFFFF;

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putRecord(QByteArray& out, quint16 type, const QByteArray& data) {
    put16(out, type);
    put16(out, static_cast<quint16>(data.size()));
    out += data;
}

bool representable(QStringView character) {
    QStringEncoder encoder("windows-1250");
    QStringDecoder decoder("windows-1250");
    const QByteArray bytes = encoder.encode(character);
    const QString back = decoder.decode(bytes);
    return !encoder.hasError() && !decoder.hasError() && back == character;
}

// Windows-1250 bytes of a cell, "?" for each character the code page lacks
// (the encoder alone would put its own substitute there). Checked by the way
// back, so nothing is taken for a character it is not.
QByteArray cellBytes(const QString& text) {
    QStringEncoder encoder("windows-1250");
    QStringDecoder decoder("windows-1250");
    QByteArray bytes = encoder.encode(text);
    if (QString(decoder.decode(bytes)) != text) {
        bytes.clear();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QStringView character = QStringView(text).mid(i, length);
            i += length - 1;
            bytes += representable(character) ? QStringEncoder("windows-1250").encode(character) : QByteArray("?");
        }
    }
    return bytes.left(MaxRecordData - LabelHeader);
}

}  // namespace

QByteArray BiffWorksheet(const QList<QStringList>& rows) {
    QByteArray out;
    QByteArray bof;
    put16(bof, 0);  // version field, as the format's first readers wrote it
    put16(bof, WorksheetSubstream);
    put16(bof, 0);
    put16(bof, 0);
    putRecord(out, BofRecord, bof);
    // Without it, spreadsheet programs take the cells for Windows-1252.
    QByteArray codePage;
    put16(codePage, WindowsCentralEurope);
    putRecord(out, CodePageRecord, codePage);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QByteArray text = cellBytes(rows[r][c]);
            QByteArray label;
            put16(label, static_cast<quint16>(r));
            put16(label, static_cast<quint16>(c));
            put16(label, 0);  // cell format
            put16(label, static_cast<quint16>(text.size()));
            putRecord(out, LabelRecord, label + text);
        }
    }
    putRecord(out, EofRecord, {});
    return out;
}
