// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/codec/at_reply_reader.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using Final = AtReplyReader::Final;

// One reply scenario. When the reply completes, its expected state is compared field by field;
// otherwise only the lines, unsolicited lines and echo flag read so far are checked.
struct Case {
    const char* what;
    QByteArray command;
    bool awaitPrompt;
    QByteArray bytes;
    Final result;
    int errorCode;
    QList<QByteArray> lines;
    QList<QByteArray> unsolicited;
    bool echo;
    // Rest counts toward bytes.size() but not toward the bytes the answer needs.
    QByteArray rest;  // bytes after the final line
};

// These bytes follow an OK and must come back untouched from takeRest().
const QByteArray ObexSuccess = QByteArray::fromHex("A00003");

// Cases with Final::None must stay incomplete however the bytes are split. Such replies have no
// final line and errorCode -1; the echo flag still tells whether the command's echo was
// recognised.
const Case Cases[] = {
    {"echo and OK", "AT^SQWE=0", false, "AT^SQWE=0\r\r\nOK\r\n", Final::Ok, -1, {}, {}, true, {}},
    {"echo off", "AT^SQWE=0", false, "\r\nOK\r\n", Final::Ok, -1, {}, {}, false, {}},
    {"information lines, blank line before OK", "AT+CMGL=4", false,
     "AT+CMGL=4\r\r\n+CMGL: 1,1,,23\r\n0791FFFF\r\n\r\nOK\r\n", Final::Ok, -1, {"+CMGL: 1,1,,23", "0791FFFF"}, {},
     true, {}},
    {"ERROR", "AT^SQWE=3", false, "AT^SQWE=3\r\r\nERROR\r\n", Final::Error, -1, {}, {}, true, {}},
    {"+CME ERROR with its code", "AT+CPMS?", false, "AT+CPMS?\r\r\n+CME ERROR: 10\r\n", Final::CmeError, 10, {}, {},
     true, {}},
    {"+CMS ERROR with its code", "AT+CMGD=3", false, "AT+CMGD=3\r\r\n+CMS ERROR: 321\r\n", Final::CmsError, 321, {},
     {}, true, {}},
    {"+CMS ERROR without a number", "AT+CMGD=3", false, "\r\n+CMS ERROR: busy\r\n", Final::CmsError, -1, {}, {},
     false, {}},
    {"CONNECT", "ATD", false, "ATD\r\r\nCONNECT 115200\r\n", Final::Connect, -1, {}, {}, true, {}},
    {"the prompt when one is awaited", "AT+CMGS=23", true, "AT+CMGS=23\r\r\n> ", Final::Prompt, -1, {}, {}, true,
     {}},
    {"a message PDU echoed with its Ctrl-Z", "0011000B91\x1A", false, "0011000B91\x1A\r\n+CMGS: 5\r\n\r\nOK\r\n",
     Final::Ok, -1, {"+CMGS: 5"}, {}, true, {}},
    {"unsolicited lines anywhere", "AT+CPMS?", false,
     "\r\n+CMTI: \"SM\",3\r\nAT+CPMS?\r\r\n+CPMS: 3,25\r\n\r\nRING\r\n\r\nOK\r\n", Final::Ok, -1, {"+CPMS: 3,25"},
     {"+CMTI: \"SM\",3", "RING"}, true, {}},
    {"an unsolicited message with its PDU line", "AT", false, "AT\r\r\n+CMT: ,23\r\n0791AB\r\n\r\nOK\r\n",
     Final::Ok, -1, {}, {"+CMT: ,23", "0791AB"}, true, {}},
    {"OBEX bytes after the final line stay", "AT^SQWE=3", false, "AT^SQWE=3\r\r\nOK\r\n" + ObexSuccess, Final::Ok,
     -1, {}, {}, true, ObexSuccess},
    {"the next answer after the final line stays", "AT", false, "AT\r\r\nOK\r\nAT\r\r\nERROR\r\n", Final::Ok, -1, {},
     {}, true, "AT\r\r\nERROR\r\n"},
    // Near misses: nothing here ends the answer.
    {"no line end after OK yet", "AT", false, "AT\r\r\nOK", Final::None, -1, {}, {}, true, {}},
    {"a carriage return that may still get its line feed", "AT", false, "AT\r\r\nOK\r", Final::None, -1, {}, {},
     true, {}},
    {"OK inside a longer line", "AT+CGMI", false, "AT+CGMI\r\r\nOKAY PHONES\r\n", Final::None, -1,
     {"OKAY PHONES"}, {}, true, {}},
    {"ERROR inside a longer line", "AT", false, "\r\nERROR.TXT\r\n", Final::None, -1, {"ERROR.TXT"}, {}, false,
     {}},
    {"the prompt when none is awaited", "AT+CMGS=23", false, "AT+CMGS=23\r\r\n> ", Final::None, -1, {}, {}, true,
     {}},
    {"a late answer to an earlier command is passed over", "AT^SQWE=3", false,
     "AT^SQWE=0\r\r\n+CME ERROR: 4\r\nAT^SQWE=3\r\r\nOK\r\n", Final::Ok, -1, {}, {}, true, {}},
    {"a late answer alone does not complete", "AT^SQWE=3", false, "AT^SQWE=0\r\r\nOK\r\n", Final::None, -1, {},
     {}, false, {}},
};

// complete() is checked against result rather than on its own, so a reader that sets one but not
// the other fails.
void expectRead(const AtReplyReader& reader, const Case& c) {
    EXPECT_EQ(reader.result(), c.result);
    EXPECT_EQ(reader.complete(), c.result != Final::None);
    EXPECT_EQ(reader.errorCode(), c.errorCode);
    EXPECT_EQ(reader.lines(), c.lines);
    EXPECT_EQ(reader.unsolicited(), c.unsolicited);
    EXPECT_EQ(reader.echoSeen(), c.echo);
}

}  // namespace

TEST(AtReplyReader, ReadsTheSameAnswerHoweverTheBytesAreSplit) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        // Here needed is how many bytes the answer consumes. For the OBEX case, 16 bytes of echo
        // and OK plus 3 trailing bytes make 19, so needed is 16.
        const qsizetype needed = c.bytes.size() - c.rest.size();
        // Two pieces, split at every byte.
        for (qsizetype split = 0; split <= c.bytes.size(); ++split) {
            SCOPED_TRACE(split);
            AtReplyReader reader;
            reader.start(c.command, c.awaitPrompt);
            reader.feed(c.bytes.left(split));
            // After the first piece the reply may only be complete if that piece already holds
            // every needed byte.
            EXPECT_EQ(reader.complete(), c.result != Final::None && split >= needed);
            reader.feed(c.bytes.mid(split));
            expectRead(reader, c);
            if (reader.complete()) {
                // text() is exactly the answer's bytes, and the trailing bytes are handed back
                // only through takeRest().
                EXPECT_EQ(reader.text(), c.bytes.left(needed));
                EXPECT_EQ(reader.takeRest(), c.rest);
            }
        }
        // One byte at a time: complete exactly with the last byte it needs.
        AtReplyReader reader;
        reader.start(c.command, c.awaitPrompt);
        for (qsizetype i = 0; i < c.bytes.size(); ++i) {
            const bool done = reader.feed(c.bytes.mid(i, 1));
            // feed() keeps returning true for bytes after completion; they go to the rest and do
            // not undo it.
            EXPECT_EQ(done, c.result != Final::None && i + 1 >= needed) << i;
        }
        expectRead(reader, c);
    }
}

TEST(AtReplyReader, TwoAnswersInOneChunkAreReadOneAfterTheOther) {
    AtReplyReader reader;
    reader.start("AT^SQWE=0");
    // One chunk holds two whole answers. The first start() must stop at the first OK and keep the
    // second answer unread.
    EXPECT_TRUE(reader.feed("+++AT^SQWE=0\r\r\nOK\r\nAT^SQWE=3\r\r\n+CME ERROR: 3\r\n"));
    EXPECT_EQ(reader.result(), Final::Ok);
    // Noise in front of the echo makes it an information line.
    EXPECT_EQ(reader.lines(), QList<QByteArray>{"+++AT^SQWE=0"});

    // The next answer is read from what was left over, without new bytes.
    reader.start("AT^SQWE=3");
    EXPECT_TRUE(reader.complete());
    EXPECT_EQ(reader.result(), Final::CmeError);
    EXPECT_EQ(reader.errorCode(), 3);
    EXPECT_TRUE(reader.echoSeen());
    // The second answer used up every leftover byte.
    EXPECT_TRUE(reader.takeRest().isEmpty());

    // reset() forgets leftovers; start() alone does not.
    reader.feed("AT\r\r\nOK\r\nAT\r\r\nOK\r\n");
    // Without reset() the second "AT ... OK" would complete the new start() at once.
    reader.reset();
    reader.start("AT");
    EXPECT_FALSE(reader.complete());
}

TEST(AtReplyReader, HostileInputNeverCompletesFalselyOrBreaksTheReader) {
    // The inputs cover long runs of bare line ends, a NUL-prefixed OK, raw binary and one long
    // unterminated line.
    const QByteArray inputs[] = {
        QByteArray(4096, '\r'), QByteArray(4096, '\n'), QByteArray(1, '\0') + "OK\0\r\n",
        QByteArray::fromHex("A0 00 03 0D 0A 00 FF"), QByteArray(70000, 'x'),
    };
    for (const QByteArray& input : inputs) {
        AtReplyReader reader;
        reader.start("AT");
        // None of these inputs may complete the reply or hand any bytes to the rest.
        EXPECT_FALSE(reader.feed(input));
        EXPECT_FALSE(reader.complete());
        EXPECT_TRUE(reader.takeRest().isEmpty());  // nothing is handed on before the end
        // The answer that follows is still read.
        EXPECT_TRUE(reader.feed("\r\nOK\r\n"));
    }
}
