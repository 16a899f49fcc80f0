// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

// Text at the boundaries that are defined in bytes of the Central European
// code page (Windows-1250).

// The bytes of `text`, "?" for each character the code page lacks; `lossless`
// (when given) tells whether every character had its byte.
QByteArray EncodeWindows1250(const QString& text, bool* lossless = nullptr);

QString DecodeWindows1250(const QByteArray& bytes);
