// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/lib/command_line.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
CommandLine Parse(QStringList arguments) {
    // The program name goes first as argv[0].
    arguments.prepend(QStringLiteral("telvorin-controller"));
    return ParseCommandLine(arguments);
}
}  // namespace

TEST(CommandLine, OptionsOfTheRun) {
    // With no options, every optional stays empty and the run goes on.
    const CommandLine none = Parse({});
    EXPECT_FALSE(none.exitNow);
    EXPECT_FALSE(none.options.port);
    EXPECT_FALSE(none.options.speed);
    EXPECT_FALSE(none.options.lang);
    EXPECT_FALSE(none.options.connect);

    const CommandLine all = Parse({"--port", "/dev/ttyUSB0", "--speed", "115200", "--lang", "de", "--connect"});
    ASSERT_FALSE(all.exitNow) << all.message.toStdString();
    EXPECT_EQ(all.options.port.value_or(""), "/dev/ttyUSB0");
    EXPECT_EQ(all.options.speed.value_or(0), 115200);
    // The language code comes back upper-cased: "de" becomes "DE".
    EXPECT_EQ(all.options.lang.value_or(""), "DE");
    EXPECT_TRUE(all.options.connect);

    const CommandLine demo = Parse({"--demo", "--screenshot", "/tmp/pictures"});
    EXPECT_TRUE(demo.options.demo);
    EXPECT_EQ(demo.options.screenshotDir, "/tmp/pictures");
}

TEST(CommandLine, HelpAndRefusedCommandLines) {
    // Help exits at once with code 0, and its usage line begins the message.
    const CommandLine help = Parse({"--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.message.startsWith("Usage: telvorin-controller [options]\n")) << help.message.toStdString();
    for (const char* option : {"--port", "--speed", "--lang", "--connect", "--demo", "--version", "--screenshot"})
        EXPECT_TRUE(help.message.contains(option)) << option;

    const CommandLine version = Parse({"--version"});
    EXPECT_TRUE(version.exitNow);
    EXPECT_EQ(version.exitCode, 0);
    // The version message is the program name, a space and at least a major.minor number.
    EXPECT_TRUE(QRegularExpression("^telvorin-controller \\d+\\.\\d+").match(version.message).hasMatch())
        << version.message.toStdString();

    // Refused are a speed of 9600, a non-numeric speed, the language FR, an empty port, an unknown
    // option, a stray word, and --demo combined with --port. Each gives exit code 2 and a message.
    const QStringList refused[] = {
        {"--speed", "9600"}, {"--speed", "fast"}, {"--lang", "FR"},      {"--port", ""},
        {"--bogus"},         {"stray"},           {"--demo", "--port", "ttyS0"},
    };
    for (const QStringList& arguments : refused) {
        const CommandLine result = Parse(arguments);
        EXPECT_TRUE(result.exitNow) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(result.message.isEmpty());
    }
}

// The toolkit reads its own options from the command line; the program's
// parser, which runs first, must neither refuse them nor take their values.
TEST(CommandLine, ToolkitOptionsAreSetAside) {
    // Toolkit options are removed together with their values, whether the value is separate
    // ("-platform offscreen", "-geometry 640x480") or joined ("-style=fusion"), and single or
    // double dashes both count. The program's own options keep their order.
    const QStringList kept = WithoutToolkitOptions({"telvorin-controller", "-platform", "offscreen", "--port",
                                                    "ttyS1", "-style=fusion", "--reverse", "-geometry", "640x480",
                                                    "--connect"});
    EXPECT_EQ(kept, QStringList({"telvorin-controller", "--port", "ttyS1", "--connect"}));
    // Nothing after "--" is touched, not even a toolkit option name.
    EXPECT_EQ(WithoutToolkitOptions({"telvorin-controller", "--", "-reverse"}),
              QStringList({"telvorin-controller", "--", "-reverse"}));

    const CommandLine parsed = ParseCommandLine(kept);
    EXPECT_FALSE(parsed.exitNow);
    EXPECT_EQ(parsed.options.port.value_or(""), "ttyS1");
    // A refused option is still refused with the toolkit's beside it.
    EXPECT_EQ(ParseCommandLine(WithoutToolkitOptions({"telvorin-controller", "-platform", "xcb", "--bogus"})).exitCode, 2);
}
