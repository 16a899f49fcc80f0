// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QList>

// Reads the phone's answer to one AT command from bytes that arrive in pieces
// of any size. The answer is complete at its final result line ("OK",
// "ERROR", "+CME ERROR: n", "+CMS ERROR: n", "CONNECT"), or at the "> "
// prompt when the command asks for one (AT+CMGS). The phone repeats each
// command line before its answer unless its echo is off; that echo is
// recognised by its content and kept out of the information lines.
// Unsolicited result lines ("+CMTI: ...", "RING") may arrive anywhere and are
// kept apart. An answer to an earlier command that arrives late (its echo is
// another command line) is passed over up to its final line. Bytes after the
// final line belong to what comes next and are kept for it.
class AtReplyReader {
public:
    enum class Final {
        None,      // not complete yet
        Ok,
        Error,     // "ERROR"
        CmeError,  // "+CME ERROR: n"
        CmsError,  // "+CMS ERROR: n"
        Connect,
        Prompt,    // "> ": the phone waits for the message's PDU
    };

    // Begins a new answer. `commandLine` is the command as sent, without its
    // carriage return (empty when no echo is to be expected). Bytes left over
    // from the previous answer are read as the start of this one.
    void start(const QByteArray& commandLine, bool awaitPrompt = false);
    // Takes received bytes; true once the answer is complete. Bytes fed after
    // that are kept for the next answer.
    bool feed(const QByteArray& bytes);

    bool complete() const { return final != Final::None; }
    Final result() const { return final; }
    // Any of the error results.
    bool failed() const { return final == Final::Error || final == Final::CmeError || final == Final::CmsError; }
    // n of "+CME ERROR: n" / "+CMS ERROR: n"; -1 for the other results and
    // for a code that is not a number.
    int errorCode() const { return code; }
    // The lines between the echo and the final line, without line ends and
    // without the unsolicited ones.
    const QList<QByteArray>& lines() const { return information; }
    const QList<QByteArray>& unsolicited() const { return unsolicitedLines; }
    // Whether the command's echo has been seen.
    bool echoSeen() const { return echoFound; }
    // The answer as it arrived, from its first byte to the end of the final
    // line (the echo included).
    const QByteArray& text() const { return received; }
    // Bytes received after the final line, handed over and forgotten.
    QByteArray takeRest();
    // Back to the state before any start(): nothing kept.
    void reset();

private:
    void readLines();
    void takeLine(const QByteArray& line);
    bool promptWaiting() const;
    bool isEcho(const QByteArray& line) const;

    QByteArray command;
    bool awaitPrompt = false;
    QByteArray pending;   // bytes not yet taken as whole lines
    QByteArray received;  // the answer so far
    QList<QByteArray> information;
    QList<QByteArray> unsolicitedLines;
    bool echoFound = false;
    // An unsolicited line whose second line (a PDU) is still to come.
    bool unsolicitedContinues = false;
    // Inside a late answer to an earlier command.
    bool staleAnswer = false;
    Final final = Final::None;
    int code = -1;
};
