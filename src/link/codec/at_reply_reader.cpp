// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/codec/at_reply_reader.h"

namespace {

constexpr char CtrlZ = 0x1A;

// Lines the phone sends of its own accord, between or inside answers. Those
// marked `withPdu` carry the message's PDU on a second line.
struct UnsolicitedPrefix {
    const char* prefix;
    bool withPdu;
};
constexpr UnsolicitedPrefix UnsolicitedPrefixes[] = {
    {"+CMTI:", false}, {"+CDSI:", false}, {"+CBMI:", false}, {"+CMT:", true},   {"+CDS:", true},
    {"+CBM:", true},   {"RING", false},   {"+CRING:", false}, {"+CLIP:", false}, {"+CREG:", false},
    {"+CGREG:", false}, {"+CUSD:", false}, {"+CIEV:", false},  {"^SYSSTART", false},
};

const UnsolicitedPrefix* unsolicitedPrefixOf(const QByteArray& line) {
    for (const UnsolicitedPrefix& u : UnsolicitedPrefixes) {
        if (line.startsWith(u.prefix))
            return &u;
    }
    return nullptr;
}

// "+CME ERROR: 10" gives 10; a code that is not a number gives -1.
int errorNumber(const QByteArray& line) {
    const qsizetype colon = line.indexOf(':');
    bool ok = false;
    const int n = line.mid(colon + 1).trimmed().toInt(&ok);
    return ok ? n : -1;
}

QByteArray withoutCtrlZ(QByteArray text) {
    while (text.endsWith(CtrlZ))
        text.chop(1);
    return text;
}

}  // namespace

void AtReplyReader::reset() {
    pending.clear();
    start({});
}

void AtReplyReader::start(const QByteArray& commandLine, bool prompt) {
    command = withoutCtrlZ(commandLine);
    awaitPrompt = prompt;
    received.clear();
    information.clear();
    unsolicitedLines.clear();
    echoFound = false;
    unsolicitedContinues = false;
    staleAnswer = false;
    final = Final::None;
    code = -1;
    readLines();
}

bool AtReplyReader::feed(const QByteArray& bytes) {
    pending += bytes;
    if (!complete())
        readLines();
    return complete();
}

QByteArray AtReplyReader::takeRest() {
    if (!complete())
        return {};
    QByteArray rest;
    rest.swap(pending);
    return rest;
}

bool AtReplyReader::isEcho(const QByteArray& line) const {
    return !echoFound && information.isEmpty() && !command.isEmpty() && withoutCtrlZ(line) == command;
}

bool AtReplyReader::promptWaiting() const {
    // The prompt has no line end: "\r\n> " and then the phone waits.
    return awaitPrompt && pending.startsWith('>');
}

void AtReplyReader::readLines() {
    while (!complete()) {
        // Line ends between lines: "\r\n" after a result, a lone "\r" after
        // the echo.
        qsizetype skip = 0;
        while (skip < pending.size() && (pending[skip] == '\r' || pending[skip] == '\n'))
            ++skip;
        received += pending.left(skip);
        pending.remove(0, skip);

        if (promptWaiting()) {
            // "> " whole, so that its blank is not left for the next answer.
            if (pending.size() < 2)
                return;
            const qsizetype end = pending[1] == ' ' ? 2 : 1;
            received += pending.left(end);
            pending.remove(0, end);
            final = Final::Prompt;
            return;
        }

        qsizetype end = 0;
        while (end < pending.size() && pending[end] != '\r' && pending[end] != '\n')
            ++end;
        if (end == pending.size())
            return;  // the line's end is still to come
        // A line is whole at "\n", or at "\r" followed by anything but "\n".
        // A "\r" as the last byte so far waits for the next one, so that no
        // "\n" of this answer is left for what comes after it; the echo ends
        // with the command's own "\r" and is whole at once.
        const QByteArray line = pending.left(end);
        qsizetype lineEnd = end + 1;
        if (pending[end] == '\r') {
            if (end + 1 < pending.size() && pending[end + 1] == '\n')
                ++lineEnd;
            else if (end + 1 == pending.size() && !isEcho(line))
                return;
        }
        received += pending.left(lineEnd);
        pending.remove(0, lineEnd);
        takeLine(line);
    }
}

void AtReplyReader::takeLine(const QByteArray& line) {
    if (unsolicitedContinues) {
        unsolicitedContinues = false;
        unsolicitedLines.append(line);
        return;
    }
    // The echo comes before any information line (an unsolicited line may
    // precede it) and repeats the command exactly; the PDU of a message may
    // be echoed with its closing Ctrl-Z.
    if (isEcho(line)) {
        echoFound = true;
        return;
    }
    // Another command line before this command's echo: the phone is still
    // answering a command given up on earlier. Its answer is not this one.
    if (!echoFound && information.isEmpty() && line.size() >= 2 && line.left(2).toUpper() == "AT") {
        staleAnswer = true;
        return;
    }
    Final result = Final::None;
    int number = -1;
    if (line == "OK") {
        result = Final::Ok;
    } else if (line == "ERROR") {
        result = Final::Error;
    } else if (line.startsWith("+CME ERROR:")) {
        result = Final::CmeError;
        number = errorNumber(line);
    } else if (line.startsWith("+CMS ERROR:")) {
        result = Final::CmsError;
        number = errorNumber(line);
    } else if (line == "CONNECT" || line.startsWith("CONNECT ")) {
        result = Final::Connect;
    }
    if (result != Final::None) {
        if (staleAnswer) {
            staleAnswer = false;
            information.clear();
            return;
        }
        final = result;
        code = number;
    } else if (const UnsolicitedPrefix* u = unsolicitedPrefixOf(line)) {
        unsolicitedLines.append(line);
        unsolicitedContinues = u->withPdu;
    } else if (!staleAnswer) {
        information.append(line);
    }
}
