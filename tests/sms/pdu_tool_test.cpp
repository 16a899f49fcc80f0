// SPDX-License-Identifier: GPL-3.0-or-later
// The telvorin-pdu command-line tool, run as users run it.
#include "support/qt_print.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// -1 stays in exitCode if no exit code is ever read.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool is found in TELVORIN_BIN_DIR. `input` goes to its standard input, which is then closed
// so the tool sees the end of its input. Each wait is limited to 30 seconds, and output is decoded
// as UTF-8.
ToolRun runTool(const QStringList& args, const QByteArray& input = {}) {
    QProcess tool;
    tool.start(qEnvironmentVariable("TELVORIN_BIN_DIR") + QStringLiteral("/telvorin-pdu"), args);
    EXPECT_TRUE(tool.waitForStarted(30000));
    tool.write(input);
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(30000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

}  // namespace

TEST(PduTool, EncodesAndDecodesThroughTheCodec) {
    // Encoding prints two lines, "length:" and "pdu:", with the codec's output.
    const ToolRun encoded = runTool({"encode", "--validity", "c4", "+420123456789", "Hi"});
    EXPECT_EQ(encoded.exitCode, 0) << encoded.err.toStdString();
    EXPECT_EQ(encoded.out, QStringLiteral("length: 16\npdu: 0011000C912410325476980000C402C834\n"));

    // "-" makes the text come from standard input. 170 copies of one character are split into
    // three parts, and each part's lines are headed "part i of 3".
    const ToolRun parts = runTool({"encode", "--report", "--reference", "9", "420123456789", "-"},
                              QString(170, u'ř').toUtf8() + "\n");
    EXPECT_EQ(parts.exitCode, 0) << parts.err.toStdString();
    EXPECT_TRUE(parts.out.startsWith(QStringLiteral("part 1 of 3\nlength: 154\npdu: 0071000C912410325476980009C48C050003090301")))
        << parts.out.toStdString();

    // The PDU comes from standard input with a trailing CR LF.
    const ToolRun decoded = runTool({"decode"}, "0791448720003023240DD0E474D81C0EBB010000111011315214000BE474D81C0EBB5DE3771B\r\n");
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_TRUE(decoded.out.contains(QStringLiteral("number: diafaan\n"))) << decoded.out.toStdString();
    EXPECT_TRUE(decoded.out.contains(QStringLiteral("date and time: 11.01.2011 13:25:41.00\n")));
    EXPECT_TRUE(decoded.out.contains(QStringLiteral("text: diafaan.com\n")));
}

TEST(PduTool, RefusesBadInputWithAMessage) {
    // Bad arguments exit with 2. A PDU that does not decode exits with 1 and prints its status.
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"encode", "42012345678x", "Hi"}, 2, "the number must be"},
        {{"encode", "--validity", "C", "420123456789", "Hi"}, 2, "the validity must be"},
        {{"encode", "--reference", "256", "420123456789", "Hi"}, 2, "the reference must be"},
        {{"send", "420123456789"}, 2, "unknown command"},
        {{"decode", "0791448720003023240DD0E474D8"}, 1, "status: truncated"},
        {{"decode", "0891448720003023"}, 1, "status: not accepted"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        // Standard output and standard error are searched together, so the test does not depend on
        // which stream the message goes to.
        EXPECT_TRUE((run.out + run.err).contains(QString::fromLatin1(c.message))) << (run.out + run.err).toStdString();
    }
}
