// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

// Building response packets: the code, the length of the whole packet, then
// fixed fields and headers in the order they were added.
namespace phonesim::obex {

class Response {
public:
    explicit Response(quint8 code) : code(code) {}

    Response& raw(const QByteArray& bytes);                  // fixed fields
    Response& bytes(quint8 id, const QByteArray& value);     // byte-sequence header
    Response& quad(quint8 id, quint32 value);                // four-byte header

    int size() const { return int(3 + content.size()); }
    QByteArray encode() const;

    // Bytes a byte-sequence header adds besides its value.
    static constexpr int HeaderOverhead = 3;
    static constexpr int QuadSize = 5;

private:
    quint8 code;
    QByteArray content;
};

}  // namespace phonesim::obex
