// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Contents of the demo tree's files, real enough to open on the computer.
namespace phonesim::demo {

QByteArray bitmap(int width, int height, int seed);  // 24-bit BMP picture
QByteArray melody(int seed);                         // standard MIDI file
QByteArray tone(int hertz, int milliseconds);        // 8 kHz 8-bit WAV

struct ArchiveEntry {
    QString name;
    QByteArray data;
};
QByteArray storedZip(const QList<ArchiveEntry>& entries);  // uncompressed zip

}  // namespace phonesim::demo
