/*
 * Tests the command-line front end. ParseCommandLine turns argv into a CommandLine or an error
 * text. EncodeCommand/DecodeCommand and EncodeReply/DecodeReply carry a command and its reply as
 * lists of strings. MakeFileArgumentsAbsolute rewrites file arguments, and FormatHelpText and
 * WrapText produce the help. The parse cases form a table checked field by field, and each failure
 * prints the row's expected error so the row can be found. The help test searches a
 * whitespace-flattened copy of the help, so its checks hold wherever the wrapping breaks lines; a
 * separate check makes sure each line fits 79 columns.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "app/command_help.h"

namespace {

TEST(CommandLineTest, ReadsTheOptionsAndRefusesAnythingElse) {
    using enum ProgramCommandKind;
    // Each row gives the arguments after the program name, whether parsing succeeds, the fields
    // expected afterwards, and the exact error text, which is empty on success.
    struct Case {
        std::vector<const char*> arguments;
        bool ok;
        CommandLine expected;
        std::string error;
    };
    // On failure the expected fields keep what was read before the bad argument. With '--simulate
    // --bogus --headless', simulate is 201 but headless stays false. A bare '--simulate' means
    // 201, and '--simulate=' with an empty value is refused like 301.
    const Case cases[] = {
        {{}, true, {}, ""},
        {{"--simulate", "--headless"}, true, {.simulate = 201, .headless = true}, ""},
        {{"--simulate=102"}, true, {.simulate = 102}, ""},
        {{"--simulate=201"}, true, {.simulate = 201}, ""},
        {{"--simulate=301"}, false, {}, "invalid keyboard '301' for '--simulate': 201 or 102"},
        {{"--simulate="}, false, {}, "invalid keyboard '' for '--simulate': 201 or 102"},
        {{"-h"}, true, {.help = true}, ""},
        {{"--help", "--version"}, true, {.help = true, .version = true}, ""},
        {{"-V"}, true, {.version = true}, ""},
        {{"--simulate", "--bogus", "--headless"},
         false,
         {.simulate = 201},
         "unrecognized option '--bogus'"},
        {{"--help=1"}, false, {}, "unrecognized option '--help=1'"},
        {{"-"}, false, {}, "unrecognized option '-'"},
        {{"profile.xml"}, false, {}, "unexpected argument 'profile.xml'"},
        // Commands take their arguments as they stand, also ones that look like options.
        {{"--list"}, true, {.command = {kList, {}}}, ""},
        {{"--export-profile", "Profile 1", "out.xml", "--simulate=102"},
         true,
         {.simulate = 102, .command = {kExportProfile, {"Profile 1", "out.xml"}}},
         ""},
        {{"--apply-profile", "--list"}, true, {.command = {kApplyProfile, {"--list"}}}, ""},
        {{"--import-profile", "in.xml"}, true, {.command = {kImportProfile, {"in.xml"}}}, ""},
        {{"--set-light", "2"}, true, {.command = {kSetLight, {"2"}}}, ""},
        {{"--factory-reset"}, true, {.command = {kFactoryReset, {}}}, ""},
        {{"--export-profile", "Profile 1"},
         false,
         {},
         "option '--export-profile' needs NAME and FILE"},
        {{"--set-light"}, false, {}, "option '--set-light' needs MODE"},
        {{"--list", "--factory-reset"},
         false,
         {.command = {kList, {}}},
         "one command at a time: '--factory-reset' follows another"},
    };
    for (const Case& c : cases) {
        // argv[0] holds the program name, so the table rows list only the arguments after it.
        std::vector<const char*> argv = {"brimlow"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        CommandLine line;
        std::string error;
        // The row's expected error text is streamed into every failure message.
        EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error), c.ok)
            << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(line.simulate, c.expected.simulate) << c.error;
        EXPECT_EQ(line.headless, c.expected.headless) << c.error;
        EXPECT_EQ(line.help, c.expected.help) << c.error;
        EXPECT_EQ(line.version, c.expected.version) << c.error;
        // The command is compared whole, both its kind and its argument list.
        EXPECT_EQ(line.command, c.expected.command) << c.error;
    }
}

TEST(CommandLineTest, ACommandAndItsReplyTravelAsStrings) {
    // A non-ASCII profile name and a path with a space show that each argument travels unchanged
    // as its own string.
    const ProgramCommand command{ProgramCommandKind::kExportProfile, {"Profil é", "/tmp/a b.xml"}};
    const std::vector<std::string> request = EncodeCommand(command);
    EXPECT_EQ(request, (std::vector<std::string>{"--export-profile", "Profil é", "/tmp/a b.xml"}));
    EXPECT_EQ(DecodeCommand(request), command);
    // A request is refused with nullopt when the argument count does not fit the command (export
    // needs two), when the option is unknown, or when the list is empty.
    EXPECT_EQ(DecodeCommand({"--export-profile", "only a name"}), std::nullopt);
    EXPECT_EQ(DecodeCommand({"--bogus"}), std::nullopt);
    EXPECT_EQ(DecodeCommand({}), std::nullopt);

    // The three fields are the exit code, the output text and the error text.
    const CommandReply reply{kExitNotFound, "", "brimlow: no profile named 'x'\n"};
    EXPECT_EQ(DecodeReply(EncodeReply(reply)), reply);
    // A reply must be exactly three strings, and the first must read as an exit code: '4x' fails
    // as a number, and a two-string list has the wrong count.
    EXPECT_EQ(DecodeReply({"4x", "", ""}), std::nullopt);
    EXPECT_EQ(DecodeReply({"0", ""}), std::nullopt);

    // File arguments become absolute, for a copy that runs in another folder; names do not.
    ProgramCommand relative{ProgramCommandKind::kExportProfile, {"keys.xml", "keys.xml"}};
    // Only the second export argument, the file, is joined to the current folder. The first, the
    // profile name, keeps its text even though the two texts are the same.
    MakeFileArgumentsAbsolute(relative);
    EXPECT_EQ(relative.arguments[0], "keys.xml");
    EXPECT_EQ(relative.arguments[1], (std::filesystem::current_path() / "keys.xml").string());
}

// The text with every run of spaces and line breaks made one space.
std::string Flattened(const std::string& text) {
    // Reading with >> skips any run of whitespace, so "a\n  b" gives "a b", and whitespace at
    // either end vanishes.
    std::istringstream words(text);
    std::string flat;
    std::string word;
    while (words >> word) {
        flat += (flat.empty() ? "" : " ") + word;
    }
    return flat;
}

TEST(CommandLineTest, HelpFitsTheTerminalAndDescribesEveryOption) {
    // 79 is the wrap width, and every line of the result is checked against it.
    const std::string help = FormatHelpText(79);
    std::istringstream lines(help);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u) << line;
    }
    EXPECT_TRUE(help.starts_with("Usage: brimlow [OPTION]...\n")) << help;
    const std::string flat = Flattened(help);
    // Each option must appear as its names, its argument spec and its description, one after
    // another; because the help is flattened, the description may wrap onto later lines. A spec
    // starting with '[' is joined to the name with no space, and any other spec follows after one
    // space.
    for (const CommandLineOption& option : CommandLineOptions()) {
        std::string names = option.shortName.empty()
                                ? std::string(option.name)
                                : std::string(option.shortName) + ", " + std::string(option.name);
        if (!option.arguments.empty()) {
            names += (option.arguments.starts_with("[") ? "" : " ") + std::string(option.arguments);
        }
        EXPECT_NE(flat.find(names + " " + std::string(option.description)), std::string::npos)
            << option.name;
    }
    // Each exit status must appear as its number followed by its description.
    for (const CommandExitStatus& status : CommandExitStatuses()) {
        EXPECT_NE(flat.find(std::to_string(status.code) + " " + std::string(status.description)),
                  std::string::npos)
            << status.code;
    }
    // Each paragraph is flattened as well, so only its words and their order must match.
    for (const std::string_view paragraph : CommandDescription()) {
        EXPECT_NE(flat.find(Flattened(std::string(paragraph))), std::string::npos) << paragraph;
    }
}

TEST(CommandLineTest, WrapsAtSpacesAndLetsALongWordStandAlone) {
    // The second argument is an indent put before every line, and the third is a width that the
    // indented line must not exceed. '  one two' takes 9 columns; adding ' three' would make 15,
    // over 11, so 'three' starts a new line.
    EXPECT_EQ(WrapText("one two three four", 2, 11), "  one two\n  three\n  four\n");
    // A word longer than the width is not split but gets a line of its own.
    EXPECT_EQ(WrapText("a averyveryverylongword b", 0, 8), "a\naveryveryverylongword\nb\n");
    // Text made only of spaces gives a single empty line, with no indent.
    EXPECT_EQ(WrapText("  ", 4, 10), "\n");
}

}  // namespace
