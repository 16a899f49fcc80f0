#pragma once
#include <QByteArray>

// What a chunk the phone sent on the file-explorer tab is, outside a folder
// listing (whose packets the listing reader takes). The phone's answers are
// told apart by their length, their first byte and the "ERROR" text.
enum class ExplorerReply {
    MemorySize,   // 17 bytes starting with 0xA0: the answer to a memory-size query
    PhoneError,   // "ERROR" in AT text
    Other,        // an answer to an AT command, CONNECT or SETPATH
};

// `lineInObexMode`: the last request was an OBEX packet, so the answer is
// OBEX data, in which "ERROR" may be part of a name and means nothing.
ExplorerReply ClassifyExplorerReply(const QByteArray& chunk, bool lineInObexMode);

// The phone echoes a command line first: "AT^SQWE=0" or "AT^SQWE=3" and the
// carriage return are 10 bytes; a chunk of exactly that length is the echo
// alone, without the answer.
constexpr qsizetype CommandEchoLength = 10;
