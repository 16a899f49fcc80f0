// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/codec/brew_requests.h"

namespace {

constexpr char FileCommand = 0x59;
constexpr char ModeCommand = 0x29;
constexpr char MakeFolder = 0x00;
constexpr char Write = 0x05;
constexpr int LastSequence = 255;

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

void AppendLittleEndian32(QByteArray& out, quint32 value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

}  // namespace

QByteArray MakeFolderRequest(const QByteArray& path) {
    QByteArray r = Bytes({FileCommand, MakeFolder});
    r.append(char(path.size() & 0xFF));
    r += path;
    r.append('\0');
    return r;
}

QByteArray GoOfflineRequest() { return Bytes({ModeCommand, 0x01, 0x00}); }

QByteArray RestartRequest() { return Bytes({ModeCommand, 0x02, 0x00}); }

QByteArray WriteNextRequest(int sequence, bool more, const QByteArray& block) {
    QByteArray r = Bytes({FileCommand, Write, sequence & 0xFF, more ? 1 : 0});
    r.append(char(block.size() & 0xFF));
    r.append(char((block.size() >> 8) & 0xFF));
    return r + block;
}

BrewUpload::BrewUpload(const QByteArray& name, const QByteArray& data)
    : name(name), remaining(data), total(data.size()) {}

QByteArray BrewUpload::nextRequest() {
    if (!started)
        return firstRequest();
    const qsizetype left = remaining.size();
    const bool more = left >= BrewBlockSize;
    const QByteArray block = remaining.left(BrewBlockSize);
    remaining.remove(0, block.size());
    blockSeq = blockSeq == LastSequence ? 1 : blockSeq + 1;
    ++blocksSent;
    closed = !more;
    return WriteNextRequest(blockSeq, more, block);
}

QByteArray BrewUpload::firstRequest() {
    // The meaning of the fixed bytes is the phone's; they are sent as the
    // phone expects them. A file shorter than a block gives its size and 00
    // in place of 01 01 and keeps its last byte for a continuation block, so
    // that every file ends with a block that says "no more".
    const bool shortFile = total < BrewBlockSize;
    QByteArray r = Bytes({FileCommand, Write, 0x00});
    if (shortFile)
        r += Bytes({int(total), 0x00});
    else
        r += Bytes({0x01, 0x01});
    AppendLittleEndian32(r, quint32(total));
    r += Bytes({0xFF, 0x00, 0x01});
    const qsizetype nameLength = name.size() + 1;
    r.append(char((nameLength >> 8) & 0xFF));
    r.append(char(nameLength & 0xFF));
    r += name;
    r.append('\0');
    r += Bytes({0x00, 0x01});
    const qsizetype firstBytes = shortFile ? total - 1 : BrewBlockSize;
    r += remaining.left(firstBytes);
    remaining.remove(0, firstBytes);
    started = true;
    blockSeq = 0;
    blocksSent = 1;
    return r;
}
