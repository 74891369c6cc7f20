#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/command_help.h"

namespace {

TEST(CommandLineTest, ReadsTheOptionsAndRefusesAnythingElse) {
    struct Case {
        std::vector<const char*> arguments;
        bool ok;
        CommandLine expected;
        std::string error;
    };
    const Case cases[] = {
        {{}, true, {}, ""},
        {{"--simulate", "--headless"}, true, {.simulate = true, .headless = true}, ""},
        {{"-h"}, true, {.help = true}, ""},
        {{"--help", "--version"}, true, {.help = true, .version = true}, ""},
        {{"-V"}, true, {.version = true}, ""},
        {{"--simulate", "--bogus", "--headless"},
         false,
         {.simulate = true},
         "unrecognized option '--bogus'"},
        {{"--help=1"}, false, {}, "unrecognized option '--help=1'"},
        {{"-"}, false, {}, "unrecognized option '-'"},
        {{"profile.xml"}, false, {}, "unexpected argument 'profile.xml'"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"brimlow"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        CommandLine line;
        std::string error;
        EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error), c.ok)
            << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(line.simulate, c.expected.simulate) << c.error;
        EXPECT_EQ(line.headless, c.expected.headless) << c.error;
        EXPECT_EQ(line.help, c.expected.help) << c.error;
        EXPECT_EQ(line.version, c.expected.version) << c.error;
    }
}

// The text with every run of spaces and line breaks made one space.
std::string Flattened(const std::string& text) {
    std::istringstream words(text);
    std::string flat;
    std::string word;
    while (words >> word) {
        flat += (flat.empty() ? "" : " ") + word;
    }
    return flat;
}

TEST(CommandLineTest, HelpFitsTheTerminalAndDescribesEveryOption) {
    const std::string help = FormatHelpText(79);
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
    }
    EXPECT_TRUE(help.starts_with("Usage: brimlow [OPTION]...\n")) << help;
    const std::string flat = Flattened(help);
    for (const CommandLineOption& option : CommandLineOptions()) {
        const std::string names = option.shortName.empty() ? std::string(option.name)
                                                           : std::string(option.shortName) + ", " +
                                                                 std::string(option.name);
        EXPECT_NE(flat.find(names + " " + std::string(option.description)), std::string::npos)
            << option.name;
    }
    for (const std::string_view paragraph : CommandDescription()) {
        EXPECT_NE(flat.find(Flattened(std::string(paragraph))), std::string::npos) << paragraph;
    }
}

TEST(CommandLineTest, WrapsAtSpacesAndLetsALongWordStandAlone) {
    EXPECT_EQ(WrapText("one two three four", 2, 11), "  one two\n  three\n  four\n");
    EXPECT_EQ(WrapText("a averyveryverylongword b", 0, 8), "a\naveryveryverylongword\nb\n");
    EXPECT_EQ(WrapText("  ", 4, 10), "\n");
}

}  // namespace
