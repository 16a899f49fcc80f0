// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lib/command_args.h"
#include "cli/lib/usage_error.h"

#include <gtest/gtest.h>

namespace {

// Options the parser takes without a value.
const QStringList flags{QStringLiteral("force"), QStringLiteral("csv")};
// Options the parser takes only with a value, given as the next argument or after "=".
const QStringList valued{QStringLiteral("status"), QStringLiteral("kind")};

TEST(CommandArgs, SplitsOptionsFromPlainArguments) {
    // The last two numbers are the fewest and the most plain arguments allowed, here 0 to 5.
    const CommandArgs args = ParseCommandArgs(
        {"a.jar", "--force", "--kind", "game", "--status=unread", "-", "--", "--csv"}, flags, valued, 0, 5);
    // "-" stays a plain argument, and everything after "--" is plain even when it looks like an
    // option, so "--csv" is not counted as the flag.
    EXPECT_EQ(args.positional, QStringList({"a.jar", "-", "--csv"}));
    EXPECT_TRUE(args.has(QStringLiteral("force")));
    EXPECT_FALSE(args.has(QStringLiteral("csv")));
    EXPECT_EQ(args.value(QStringLiteral("kind")), QLatin1String("game"));
    EXPECT_EQ(args.value(QStringLiteral("status")), QLatin1String("unread"));
    // A value option that was not given returns the default passed as the second argument.
    EXPECT_EQ(args.value(QStringLiteral("missing"), QStringLiteral("all")), QLatin1String("all"));
}

TEST(CommandArgs, RefusesWhatTheCommandDoesNotTake) {
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"x", "--colour"}, "unknown option --colour"},
        {{"x", "-f"}, "unknown option -f"},
        {{"x", "--kind"}, "option --kind needs a value"},
        {{"x", "--force=yes"}, "option --force takes no value"},
        {{}, "missing argument"},
        {{"x", "y", "z"}, "unexpected argument z"},
    };
    for (const Case& c : cases) {
        try {
            // With 1 to 2 plain arguments allowed, an empty list gives "missing argument" and a
            // third argument is named, as in "unexpected argument z".
            ParseCommandArgs(c.arguments, flags, valued, 1, 2);
            // Reached only when the parser did not throw UsageError.
            ADD_FAILURE() << "accepted " << c.arguments.join(' ').toStdString();
        } catch (const UsageError& error) {
            EXPECT_EQ(error.message(), QLatin1String(c.message));
        }
    }
}

}  // namespace
