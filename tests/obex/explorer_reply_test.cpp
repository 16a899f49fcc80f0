/*
 * Checks how ClassifyExplorerReply sorts a chunk from the phone. A chunk of exactly 17 bytes that
 * starts with A0 is a memory size reply whatever it holds. ERROR text counts as a phone error only
 * outside OBEX mode. Anything else, an empty chunk included, is Other.
 */
#include "obex/codec/explorer_reply.h"

#include <gtest/gtest.h>

TEST(ExplorerReply, ToldApartByLengthFirstByteAndErrorText) {
    // Size replies are 17 bytes; the 16-byte, 18-byte and 90-led rows are cut from this one, so
    // that length and first byte each decide on their own.
    const QByteArray sizeReply = QByteArray::fromHex("A0001100000000000000000000000F4240");
    const struct {
        const char* what;
        QByteArray chunk;
        bool obexMode;
        ExplorerReply kind;
    } rows[] = {
        {"17 bytes from A0", sizeReply, true, ExplorerReply::MemorySize},
        {"17 bytes from A0 holding ERROR, in AT mode", QByteArray("\xA0") + "ERROR name 12345", false,
         ExplorerReply::MemorySize},
        {"16 bytes from A0", sizeReply.left(16), true, ExplorerReply::Other},
        {"18 bytes from A0", sizeReply + '\0', true, ExplorerReply::Other},
        {"17 bytes from 90", QByteArray("\x90") + sizeReply.mid(1), true, ExplorerReply::Other},
        {"ERROR answering an AT command", "AT^SQWE=3\r\r\nERROR\r\n", false, ExplorerReply::PhoneError},
        {"ERROR inside a listing part, AT mode", "<file name=\"ERROR.TXT\"/>", false, ExplorerReply::PhoneError},
        {"ERROR.TXT inside OBEX data", "<file name=\"ERROR.TXT\"/>", true, ExplorerReply::Other},
        {"OK", "AT^SQWE=0\r\r\nOK\r\n", false, ExplorerReply::Other},
        {"SETPATH success", QByteArray::fromHex("A00003"), true, ExplorerReply::Other},
        {"nothing (the watchdog's call)", {}, false, ExplorerReply::Other},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ClassifyExplorerReply(row.chunk, row.obexMode), row.kind) << row.what;
}
