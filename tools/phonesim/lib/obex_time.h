// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDateTime>

// The ISO 8601 basic form OBEX uses for times: YYYYMMDDTHHMMSS, local time,
// or with a trailing Z for UTC.
namespace phonesim::obex {

QByteArray formatTime(const QDateTime& time);
// Invalid when the text is not of that form.
QDateTime parseTime(const QByteArray& text);

}  // namespace phonesim::obex
