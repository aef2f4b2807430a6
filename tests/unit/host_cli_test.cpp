// The zvhost command line: options, command names, locale from the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/Commands.h"
#include "cli/HostSetup.h"
#include "unit/HostErrorCompare.h"

using namespace zvhost;

// Options may stand on either side of the subcommand. A word that belongs to no option becomes the
// subcommand if it is the first, and an argument after that, so `doc.json` and `eps` make two
// arguments. An option's value is either joined with `=`, as for --output, or is the next word.
TEST(CommandLine, ParsesRunWithOptionsInAnyPosition)
{
    const char* argv[] = {"zvhost", "--locale", "ja_JP", "run",  "doc.json", "eps", "--output=/tmp/o.eps",
                          "--pref", "PrintLayerCheck=true", "--set", "3=on", "--press", "1", "--answer", "yes"};
    CommandLine cl;
    ASSERT_EQ(ParseCommandLine(sizeof argv / sizeof *argv, argv, cl), "");
    EXPECT_EQ(cl.subcommand, "run");
    ASSERT_EQ(cl.args.size(), 2u);
    EXPECT_EQ(cl.args[1], "eps");
    EXPECT_EQ(*cl.locale, "ja_JP");
    EXPECT_EQ(*cl.output, "/tmp/o.eps");
    ASSERT_EQ(cl.prefs.size(), 1u);
    EXPECT_EQ(cl.prefs[0].first, "PrintLayerCheck");
    EXPECT_EQ(cl.prefs[0].second, "true");
    // Dialog steps keep their order.
    ASSERT_EQ(cl.dialogSteps.size(), 2u);
    // The step text stays whole here; `3=on` is cut into item and value later, by
    // ParseDialogSteps.
    EXPECT_EQ(cl.dialogSteps[0], std::make_pair(std::string("set"), std::string("3=on")));
    EXPECT_EQ(cl.dialogSteps[1], std::make_pair(std::string("press"), std::string("1")));
    EXPECT_TRUE(*cl.answer);
}

// "--" ends the options, so a document whose name starts with "-" can be given.
TEST(CommandLine, DoubleDashEndsTheOptions)
{
    const char* argv[] = {"zvhost", "run", "--output", "o.eps", "--", "-doc.json", "--eps", "--"};
    CommandLine cl;
    ASSERT_EQ(ParseCommandLine(sizeof argv / sizeof *argv, argv, cl), "");
    EXPECT_EQ(cl.subcommand, "run");
    // The first `--` is consumed. The second one comes after the end of the options and is an
    // argument like any other.
    EXPECT_EQ(cl.args, (std::vector<std::string>{"-doc.json", "--eps", "--"}));
    EXPECT_EQ(*cl.output, "o.eps");
}

TEST(CommandLine, RejectsBadOptionsWithAReason)
{
    struct Case {
        std::vector<const char*> argv;
        const char* expected;
    } cases[] = {
        {{"zvhost", "menus", "--answer", "maybe"}, "--answer takes yes or no"},
        {{"zvhost", "menus", "--pref", "novalue"}, "--pref takes KEY=VALUE"},
        {{"zvhost", "menus", "--output"}, "--output needs a value"},
        {{"zvhost", "menus", "--bogus"}, "unknown option --bogus"},
        {{"zvhost", "menus", "--select", "some"}, "--select takes all, layer:TITLE or name:NAME"},
        {{"zvhost", "menus", "--host-version", "x"}, "--host-version takes MAJOR or MAJOR.MINOR, for example 17.0"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        EXPECT_EQ(ParseCommandLine((int)c.argv.size(), c.argv.data(), cl), c.expected) << c.argv.back();
    }
    const char* ok[] = {"zvhost", "menus", "--host-version", "13"};
    CommandLine cl;
    ASSERT_EQ(ParseCommandLine(4, ok, cl), "");
    // A version without a minor part gets minor 0, so `13` reads as 13.0.
    EXPECT_EQ(cl.hostVersion->first, 13);
    EXPECT_EQ(cl.hostVersion->second, 0);
}

// A `#N` suffix is cut off the name and returned as the occurrence; a name without one means
// occurrence 1.
TEST(CommandLine, CommandNamesResolveToMenuItems)
{
    struct Case {
        const char* command;
        const char* keyName;
        int occurrence;
    } cases[] = {
        // Short names ("eps") are the plug-in's: the host asks it (see the start-up tests).
        {"Zelvane Zelvane Output", "Zelvane Zelvane Output", 1},
        {"Zelvane Braille", "Zelvane Braille", 1},
        {"Zelvane MultiLayer#2", "Zelvane MultiLayer", 2},
    };
    for (const auto& c : cases) {
        ResolvedCommand r;
        ASSERT_TRUE(ResolveCommandName(c.command, r)) << c.command;
        EXPECT_EQ(r.keyName, c.keyName) << c.command;
        EXPECT_EQ(r.occurrence, c.occurrence) << c.command;
    }
    ResolvedCommand r;
    // Occurrences count from 1, so `#0` is refused, as is an empty name.
    EXPECT_FALSE(ResolveCommandName("x#0", r));
    EXPECT_FALSE(ResolveCommandName("", r));
}

// LC_ALL goes before LANG, but an empty LC_ALL counts as not set. The character set after `.` and
// the modifier after `@` are cut off. `C` and `POSIX` give en_US, and `C` in LC_ALL does so even
// though LANG names ja_JP.
TEST(CommandLine, LocaleComesFromTheEnvironment)
{
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"", "ja_JP.UTF-8", "ja_JP"}, {"de_DE@euro", "ja_JP", "de_DE"}, {"C", "ja_JP", "en_US"},
        {"", "", "en_US"},            {"", "POSIX", "en_US"},
    };
    for (const auto& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        // Removed so that a value inherited from the shell cannot affect the expected results.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(LocaleFromEnvironment(), c.expected) << c.lcAll << "/" << c.lang;
    }
}
