#include "shell/lib/command_line.h"

#include <gtest/gtest.h>

namespace {
CommandLine Parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("telvorin-controller"));
    return ParseCommandLine(arguments);
}
}  // namespace

TEST(CommandLine, OptionsOfTheRun) {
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
    EXPECT_EQ(all.options.lang.value_or(""), "DE");
    EXPECT_TRUE(all.options.connect);

    const CommandLine demo = Parse({"--demo", "--screenshot", "/tmp/pictures"});
    EXPECT_TRUE(demo.options.demo);
    EXPECT_EQ(demo.options.screenshotDir, "/tmp/pictures");
}

TEST(CommandLine, HelpAndRefusedCommandLines) {
    const CommandLine help = Parse({"--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--port", "--speed", "--lang", "--connect", "--demo"})
        EXPECT_TRUE(help.message.contains(option)) << option;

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
