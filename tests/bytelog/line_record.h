// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of the phone's lines as a fixture holds them: one message a
// line, in the order they crossed, "main -> " for bytes to the phone and
// "main <- " for bytes from it (the installer line likewise), the bytes in
// hex and, for a short message, its text after a bar ("." for a byte that
// is not printable). A message is what one side sent before the other
// answered; how the line split it into pieces does not show.
#include "phonesim/lib/byte_log.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct LineMessage {
    phonesim::Line line = phonesim::Line::Main;
    phonesim::Direction direction = phonesim::Direction::ToPhone;
    QByteArray bytes;
    qint64 firstMsecs = 0;  // when the phone read or sent its first piece
    qint64 lastMsecs = 0;   // and its last
};

QList<LineMessage> MessagesOf(const QList<phonesim::LogEntry>& entries);
QByteArray FormatMessages(const QList<LineMessage>& messages);
// Lines starting with '#' are comments. False, with the reason, for a line
// that is not a message.
bool ParseMessages(const QByteArray& text, QList<LineMessage>* messages, QString* error);

// An upload's first request carries the local time it was made in its
// Time header (44 00 12 and "YYYYMMDDTHHMMSS"), which differs on every run:
// each such time is set to "00000000T000000" and returned as written.
QList<QByteArray> MaskClockTimes(QList<LineMessage>* messages);

// Empty when every byte went the same way as expected; otherwise where the
// first difference lies. Each line's two directions are compared as whole
// streams: when one side writes again before the other's answer is in
// (the installer sends a descriptor's second block unasked), the order in
// which the two crossed is timing, not behaviour.
QString FirstDifference(const QList<LineMessage>& expected, const QList<LineMessage>& actual);

// The pauses the program must keep, measured where the phone read the
// bytes: a file session's "AT^SQWE=0" comes at least the escape guard time
// after its "+++" (the escape the message tab sends as it opens, and what
// the user does next, are not bound), and an upload's attributes request at least 3.5 s after the
// phone's answer to the last block (a file of exactly one block goes without
// that pause; none is recorded). `baud` (0: unpaced) widens the first bound
// by what the simulated line may hold the last '+' back. One text per pause
// out of bounds.
QStringList PauseViolations(const QList<phonesim::LogEntry>& entries, int baud);
