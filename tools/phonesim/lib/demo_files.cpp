// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_files.h"

#include <cmath>

namespace phonesim::demo {

namespace {

// Writes the low 16 bits, low byte first; any higher bits of v are dropped.
void le16(QByteArray& out, quint32 v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void le32(QByteArray& out, quint32 v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

// Big-endian, as MIDI chunk lengths need.
void be32(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

// The reflected CRC-32 that zip stores for each entry, computed bit by bit without a table.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFF;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

}  // namespace

QByteArray bitmap(int width, int height, int seed) {
    // Each BMP row is padded to a multiple of 4 bytes: width 64 gives 192 bytes, and width 5 gives
    // 15 rounded up to 16.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    const int pixels = rowSize * height;
    QByteArray out = "BM";
    // The file size is the 54-byte header (a 14-byte file header and a 40-byte info header) plus
    // the padded pixel rows.
    le32(out, quint32(54 + pixels));
    le32(out, 0);
    le32(out, 54);
    le32(out, 40);
    le32(out, quint32(width));
    // A positive height makes the rows run bottom-up, so the row for y = 0 is written first and
    // shown at the bottom.
    le32(out, quint32(height));
    le16(out, 1);
    le16(out, 24);
    le32(out, 0);
    le32(out, quint32(pixels));
    le32(out, 2835);
    le32(out, 2835);
    le32(out, 0);
    le32(out, 0);
    // Each channel is a gradient shifted by seed and wrapped to a byte, so different seeds give
    // different pictures of the same size.
    for (int y = 0; y < height; ++y) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            row.append(char((x * 255 / width + seed * 40) & 0xFF));                // blue
            row.append(char((y * 255 / height + seed * 90) & 0xFF));               // green
            row.append(char(((x + y) * 128 / (width + height) + seed * 70) & 0xFF)); // red
        }
        row.resize(rowSize, '\0');
        out += row;
    }
    return out;
}

QByteArray melody(int seed) {
    static const int notes[] = {60, 62, 64, 65, 67, 69, 71, 72};
    QByteArray track;
    for (int i = 0; i < 16; ++i) {
        // The step through the eight notes is seed + 3: seed 1 steps by 4 and alternates notes 60
        // and 67, while seed 2 steps by 5 and visits all eight.
        const int note = notes[(i * (seed + 3)) % 8];
        track += QByteArray::fromHex("00");  // delta 0
        track.append(char(0x90));
        track.append(char(note));
        track.append(char(0x60));
        // 0x60 is below 0x80, so the delta fits in one variable-length byte; at 96 ticks a beat,
        // each note lasts one beat.
        track += QByteArray::fromHex("60");  // delta 96 ticks
        track.append(char(0x80));
        track.append(char(note));
        track.append(char(0x40));
    }
    track += QByteArray::fromHex("00FF2F00");  // end of track
    QByteArray out = "MThd";
    be32(out, 6);
    out += QByteArray::fromHex("000000010060");  // format 0, one track, 96 ticks a beat
    out += "MTrk";
    be32(out, quint32(track.size()));
    return out + track;
}

QByteArray tone(int hertz, int milliseconds) {
    const int rate = 8000;
    // At 8000 samples a second, 1500 ms gives 12000 samples of one byte each.
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i)
        data.append(char(128 + int(100 * std::sin(2 * M_PI * hertz * i / rate))));
    QByteArray out = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 36 bytes of header plus the data.
    le32(out, quint32(36 + data.size()));
    out += "WAVEfmt ";
    le32(out, 16);
    le16(out, 1);
    le16(out, 1);
    le32(out, rate);
    // The byte rate equals the sample rate because each sample is one byte on one channel, hence
    // the block align of 1 below.
    le32(out, rate);
    le16(out, 1);
    le16(out, 8);
    out += "data";
    le32(out, quint32(data.size()));
    return out + data;
}

QByteArray storedZip(const QList<ArchiveEntry>& entries) {
    QByteArray local;
    QByteArray central;
    for (const ArchiveEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const quint32 crc = crc32(entry.data);
        // The offset is taken before this entry's local header is appended, so it points at that
        // header's signature.
        const quint32 offset = quint32(local.size());
        // These fields appear unchanged in both the local header and the central directory entry;
        // the two sizes are equal because entries are stored uncompressed.
        QByteArray common;
        le16(common, 10);      // version needed
        le16(common, 0);       // flags
        le16(common, 0);       // stored
        le16(common, 0x6000);  // 12:00
        le16(common, 0x5D85);  // 2026-12-05
        le32(common, crc);
        le32(common, quint32(entry.data.size()));
        le32(common, quint32(entry.data.size()));
        le16(common, quint32(name.size()));
        le16(common, 0);
        le32(local, 0x04034B50);
        local += common + name + entry.data;
        le32(central, 0x02014B50);
        // Only the central entry has a version-made-by field before the shared fields.
        le16(central, 20);
        central += common;
        le16(central, 0);  // comment
        le16(central, 0);  // disk
        le16(central, 0);  // internal attributes
        le32(central, 0);  // external attributes
        le32(central, offset);
        central += name;
    }
    QByteArray end;
    le32(end, 0x06054B50);
    le16(end, 0);
    le16(end, 0);
    le16(end, quint32(entries.size()));
    le16(end, quint32(entries.size()));
    // The central directory follows all local entries, so its offset is the total size of the
    // local part.
    le32(end, quint32(central.size()));
    le32(end, quint32(local.size()));
    le16(end, 0);
    return local + central + end;
}

}  // namespace phonesim::demo
