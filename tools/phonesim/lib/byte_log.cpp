// SPDX-License-Identifier: GPL-3.0-or-later
#include "byte_log.h"

namespace phonesim {

// The clock starts here, so each entry's msecs counts from when this log was made.
ByteLog::ByteLog() {
    clock.start();
}

bool ByteLog::openFile(const QString& path, QString* error) {
    QMutexLocker lock(&mutex);
    // Any file opened before is closed first, so the log writes to at most one file at a time;
    // Truncate empties a file that already exists.
    file.close();
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void ByteLog::closeFile() {
    QMutexLocker lock(&mutex);
    file.close();
}

void ByteLog::record(Line line, Direction direction, const QByteArray& bytes) {
    // Empty writes add nothing, neither to the file nor to memory.
    if (bytes.isEmpty())
        return;
    QMutexLocker lock(&mutex);
    const LogEntry entry{clock.elapsed(), line, direction, bytes};
    if (file.isOpen()) {
        // Each entry goes to the file and is flushed at once, even after the memory copy has
        // stopped growing.
        file.write(format(entry));
        file.flush();
    }
    // Once the kept payload would pass 64 MiB, later entries stay out of memory but are still
    // written to the file.
    if (keptBytes + bytes.size() <= MemoryLimit) {
        kept.append(entry);
        keptBytes += bytes.size();
    }
}

QList<LogEntry> ByteLog::entries() const {
    QMutexLocker lock(&mutex);
    return kept;
}

QByteArray ByteLog::joined(Line line, Direction direction) const {
    QMutexLocker lock(&mutex);
    QByteArray out;
    for (const LogEntry& entry : kept)
        if (entry.line == line && entry.direction == direction)
            out += entry.bytes;
    return out;
}

void ByteLog::clear() {
    QMutexLocker lock(&mutex);
    kept.clear();
    keptBytes = 0;
}

QByteArray ByteLog::format(const LogEntry& entry) {
    const QByteArray head = QByteArray::number(entry.msecs / 1000.0, 'f', 3).rightJustified(9) +
                            (entry.line == Line::Main ? " main      " : " installer ") +
                            (entry.direction == Direction::ToPhone ? "-> " : "<- ");
    QByteArray out;
    // A 20-byte entry gives two lines: the first starts with the time, line and direction, and the
    // second holds 4 bytes under blanks of the same width.
    for (qsizetype at = 0; at < entry.bytes.size(); at += 16) {
        const QByteArray piece = entry.bytes.mid(at, 16);
        QByteArray text = piece;
        for (char& c : text)
            if (quint8(c) < 0x20 || quint8(c) > 0x7E)
                c = '.';
        // The hex of 16 bytes takes 47 characters; padding to 48 keeps the text column aligned on
        // a short last line.
        out += (at == 0 ? head : QByteArray(head.size(), ' ')) + piece.toHex(' ').toUpper().leftJustified(48) +
               "  " + text + '\n';
    }
    return out;
}

}  // namespace phonesim
