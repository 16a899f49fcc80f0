// SPDX-License-Identifier: GPL-3.0-or-later
#include "bytelog/line_record.h"

#include <algorithm>

using phonesim::Direction;
using phonesim::Line;
using phonesim::LogEntry;

namespace {

// Messages up to this size carry their text for the reader.
constexpr qsizetype TextShownUpTo = 160;
// Every file session starts with the escape "+++" and, after a pause, the
// switch to AT mode: the phone only hears the escape when the line stays
// quiet this long after it.
constexpr int EscapeGuardMs = 20;
// PauseViolations looks for this in the joined main-line stream to the phone, so an escape that
// the line split across pieces is still found; the pause it measures is between the third '+' and
// the 'A' after it.
const QByteArray SessionStart = "+++AT^SQWE=0\r";
// The phone is given this long after an upload's last block before the
// attributes request, which carries these application parameters.
constexpr int PauseBeforeAttributesMs = 3500;
const QByteArray AttributesParameters = QByteArray::fromHex("4C000D38082252574422225222");
// The log keeps whole milliseconds.
constexpr int ClockGrainMs = 1;

QByteArray prefixOf(Line line, Direction direction) {
    return QByteArray(line == Line::Main ? "main" : "installer") + (direction == Direction::ToPhone ? " ->" : " <-");
}

QByteArray printable(const QByteArray& bytes) {
    QByteArray text = bytes;
    for (char& c : text)
        if (quint8(c) < 0x20 || quint8(c) > 0x7E)
            c = '.';
    return text;
}

// Joins, in log order, every message of one line and direction into one stream and leaves the
// other three out, so how a direction's messages interleaved with the answers has no effect on the
// comparison.
QByteArray stream(const QList<LineMessage>& messages, Line line, Direction direction) {
    QByteArray out;
    for (const LineMessage& message : messages)
        if (message.line == line && message.direction == direction)
            out += message.bytes;
    return out;
}

// The fixture message (1 = the first line that is a message) holding byte `at` of a stream.
int messageHolding(const QList<LineMessage>& messages, Line line, Direction direction, qsizetype at) {
    // `seen` counts the stream's bytes up to the end of message i, and the first message whose end
    // passes `at` holds it. With messages of 5 and 3 bytes at indexes 0 and 2 and `at` = 6, `seen`
    // goes 5 then 8 and 3 is returned. Past the end of the stream (the other side's stream was
    // longer) the result is one past the last message.
    qsizetype seen = 0;
    for (int i = 0; i < messages.size(); ++i) {
        if (messages[i].line != line || messages[i].direction != direction)
            continue;
        seen += messages[i].bytes.size();
        if (at < seen)
            return i + 1;
    }
    return int(messages.size()) + 1;
}

QByteArray around(const QByteArray& bytes, qsizetype at) {
    const QByteArray piece = bytes.mid(at, 16);
    // "(end)" marks a stream that stopped where the other goes on.
    return piece.isEmpty() ? QByteArray("(end)") : piece.toHex(' ').toUpper() + "  " + printable(piece);
}

}  // namespace

// Consecutive entries of the same line and direction become one message: the first entry's time
// stays as firstMsecs and each later one moves lastMsecs. Any change of line or direction starts a
// new message, so entries main ->, main ->, main <-, main -> give three messages.
QList<LineMessage> MessagesOf(const QList<LogEntry>& entries) {
    QList<LineMessage> messages;
    for (const LogEntry& entry : entries) {
        if (!messages.isEmpty() && messages.last().line == entry.line && messages.last().direction == entry.direction)
        {
            messages.last().bytes += entry.bytes;
            messages.last().lastMsecs = entry.msecs;
        } else {
            messages.append({entry.line, entry.direction, entry.bytes, entry.msecs, entry.msecs});
        }
    }
    return messages;
}

QByteArray FormatMessages(const QList<LineMessage>& messages) {
    QByteArray out;
    for (const LineMessage& message : messages) {
        // Upper-case hex without separators, the only form ParseMessages accepts back.
        out += prefixOf(message.line, message.direction) + ' ' + message.bytes.toHex().toUpper();
        if (message.bytes.size() <= TextShownUpTo)
            out += " | " + printable(message.bytes);
        out += '\n';
    }
    return out;
}

// Parsed messages keep zero times; only their bytes are used afterwards.
bool ParseMessages(const QByteArray& text, QList<LineMessage>* messages, QString* error) {
    messages->clear();
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QByteArray line = lines[number];
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        bool known = false;
        for (const Line which : {Line::Main, Line::Installer})
            for (const Direction direction : {Direction::ToPhone, Direction::FromPhone}) {
                const QByteArray prefix = prefixOf(which, direction) + ' ';
                if (known || !line.startsWith(prefix))
                    continue;
                // Only the first word after the prefix is read, so the " | text" part may hold
                // anything, spaces included.
                const QByteArray hex = line.mid(prefix.size()).split(' ').first();
                const QByteArray bytes = QByteArray::fromHex(hex);
                // QByteArray::fromHex skips characters it cannot read, so the word must convert
                // back to itself exactly. Lower-case, odd-length or stray characters fail, and the
                // break leaves `known` false so the line is reported.
                if (hex.isEmpty() || bytes.toHex().toUpper() != hex)
                    break;
                messages->append({which, direction, bytes});
                known = true;
            }
        if (!known) {
            *error = QStringLiteral("line %1 is not a message: %2").arg(number + 1).arg(QString::fromLatin1(line.left(60)));
            return false;
        }
    }
    return true;
}

QList<QByteArray> MaskClockTimes(QList<LineMessage>* messages) {
    static const QByteArray timeHeader = QByteArray::fromHex("440012");
    static const QByteArray masked = "00000000T000000";
    QList<QByteArray> times;
    for (LineMessage& message : *messages) {
        if (message.line != Line::Main || message.direction != Direction::ToPhone)
            continue;
        // Only bytes to the phone on the main line are searched. Each match is checked, since a
        // file's content can hold the same three bytes: the 15 bytes after it must be eight
        // digits, a 'T' at index 8 and six digits, or the match is left alone. The replacement
        // keeps the length, so searching on from at + 1 stays valid.
        for (qsizetype at = message.bytes.indexOf(timeHeader); at >= 0; at = message.bytes.indexOf(timeHeader, at + 1)) {
            const QByteArray time = message.bytes.mid(at + timeHeader.size(), masked.size());
            bool shaped = time.size() == masked.size();
            for (qsizetype i = 0; shaped && i < time.size(); ++i)
                shaped = i == 8 ? time[i] == 'T' : (time[i] >= '0' && time[i] <= '9');
            if (!shaped)
                continue;
            // Kept before it is overwritten, so the test can compare it with the clock.
            times.append(time);
            message.bytes.replace(at + timeHeader.size(), masked.size(), masked);
        }
    }
    return times;
}

QString FirstDifference(const QList<LineMessage>& expected, const QList<LineMessage>& actual) {
    for (const Line line : {Line::Main, Line::Installer})
        for (const Direction direction : {Direction::ToPhone, Direction::FromPhone}) {
            const QByteArray want = stream(expected, line, direction);
            const QByteArray got = stream(actual, line, direction);
            if (want == got)
                continue;
            // `at` stops at the first differing byte or at the shorter stream's end: "ABCD"
            // against "ABX" gives 2. The streams are compared main ->, main <-, installer ->,
            // installer <-, and only the first that differs is reported.
            qsizetype at = 0;
            while (at < want.size() && at < got.size() && want[at] == got[at])
                ++at;
            return QStringLiteral("%1: the bytes differ at byte %2 (%3 expected, %4 recorded), in expected message %5 "
                                  "and recorded message %6\n  expected: %7\n  recorded: %8")
                .arg(QString::fromLatin1(prefixOf(line, direction)))
                .arg(at)
                .arg(want.size())
                .arg(got.size())
                .arg(messageHolding(expected, line, direction, at))
                .arg(messageHolding(actual, line, direction, at))
                .arg(QString::fromLatin1(around(want, at)), QString::fromLatin1(around(got, at)));
        }
    return {};
}

QStringList PauseViolations(const QList<LogEntry>& entries, int baud) {
    // Where each byte to the phone on the main line starts, and when it was read.
    QByteArray sent;
    QList<qsizetype> starts;
    QList<qint64> times;
    for (const LogEntry& entry : entries) {
        if (entry.line != Line::Main || entry.direction != Direction::ToPhone)
            continue;
        // `starts` holds each piece's offset in `sent`, ascending, and `times` when the phone read
        // that piece.
        starts.append(sent.size());
        times.append(entry.msecs);
        sent += entry.bytes;
    }
    const auto timeOf = [&](qsizetype at) {
        // upper_bound finds the first piece starting after `at`, so the one before it holds `at`:
        // with starts {0, 10, 13} and `at` = 11 it finds index 2 and returns the time of piece 1.
        // `at` is always a found offset in `sent`, so a piece exists.
        const auto piece = std::upper_bound(starts.cbegin(), starts.cend(), at) - 1;
        return times[piece - starts.cbegin()];
    };
    const auto pieceOf = [&](qsizetype at) { return std::upper_bound(starts.cbegin(), starts.cend(), at) - starts.cbegin(); };
    // A paced line may read the last '+' up to three byte times late.
    const double slackMs = ClockGrainMs + (baud > 0 ? 3 * 10 * 1000.0 / baud : 0.0);
    QStringList violations;
    for (qsizetype at = sent.indexOf(SessionStart); at >= 0; at = sent.indexOf(SessionStart, at + 1)) {
        const qsizetype next = at + 3;
        // A '+' and the 'A' that the phone read in one piece had no pause between them, so this
        // counts as 0 and is always reported.
        const qint64 pause = pieceOf(next) == pieceOf(next - 1) ? 0 : timeOf(next) - timeOf(next - 1);
        if (pause < EscapeGuardMs - slackMs)
            violations << QStringLiteral("only %1 ms between \"+++\" and \"%2\" (at least %3 ms)")
                              .arg(pause)
                              .arg(QString::fromLatin1(printable(sent.mid(next, 12))))
                              .arg(EscapeGuardMs);
    }
    const QList<LineMessage> messages = MessagesOf(entries);
    // Starts at 1 because the pause is measured from the message before the request. This bound
    // gets only the clock's grain as slack and is not widened by the baud rate.
    for (qsizetype i = 1; i < messages.size(); ++i) {
        const LineMessage& request = messages[i];
        if (request.line != Line::Main || request.direction != Direction::ToPhone ||
            !request.bytes.contains(AttributesParameters))
            continue;
        const qint64 pause = request.firstMsecs - messages[i - 1].lastMsecs;
        if (pause < PauseBeforeAttributesMs - ClockGrainMs)
            violations << QStringLiteral("only %1 ms before the attributes request (at least %2 ms)")
                              .arg(pause)
                              .arg(PauseBeforeAttributesMs);
    }
    return violations;
}
