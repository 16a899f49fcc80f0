// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray EncodeWindows1250(const QString& text, bool* lossless) {
    QByteArray bytes;
    bytes.reserve(text.size());
    bool whole = true;
    QStringEncoder encoder("windows-1250");
    QStringDecoder decoder("windows-1250");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        i += length - 1;
        // Checked by the way back: the encoder puts its own substitute for a
        // missing character, which must not pass for a real one.
        const QByteArray encoded = encoder.encode(character);
        const QString back = decoder.decode(encoded);
        if (encoder.hasError() || encoded.size() != 1 || back != character) {
            bytes += '?';
            whole = false;
            encoder.resetState();
            decoder.resetState();
        } else {
            bytes += encoded;
        }
    }
    if (lossless)
        *lossless = whole;
    return bytes;
}

QString DecodeWindows1250(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1250");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}
