/*
 * Holds the option table that the help shows and parses argv. The flag options (--simulate,
 * --headless, --help, --version) may repeat and mix with anything. The rest are commands, looked
 * up in kCommands together with the count of words each one takes, and a start accepts at most one
 * of them. kOptions is what users read and kCommands is what the parser accepts, so a new command
 * needs an entry in both.
 */
#include "app/command_line.h"

#include <array>

namespace {

constexpr std::array kOptions = {
    CommandLineOption{"--list", "", "",
                      "Show the connected keyboard, its profiles and the light modes of the "
                      "current profile; the current ones are marked with '*'."},
    CommandLineOption{"--apply-profile", "", "NAME",
                      "Make the profile NAME current and write it to the keyboard."},
    CommandLineOption{"--export-profile", "", "NAME FILE",
                      "Write the key functions of the profile NAME, with the macros they play, "
                      "to the profile file FILE."},
    CommandLineOption{"--import-profile", "", "FILE",
                      "Add the profile file FILE as a new profile, named after the file, make "
                      "it current and write it to the keyboard."},
    CommandLineOption{"--set-light", "", "MODE",
                      "Switch the current profile to the light mode MODE, given by its name or "
                      "its number as --list shows them, and write it to the keyboard."},
    CommandLineOption{"--factory-reset", "", "",
                      "Reset the keyboard and its settings to what they were when new, as the "
                      "settings page does, without asking."},
    CommandLineOption{"--simulate", "", "[=TYPE]",
                      "Talk to a simulated keyboard instead of the connected ones, to try every "
                      "page without the hardware: TYPE 201 (the default) or 102."},
    CommandLineOption{"--headless", "", "", "Run without a display, even where DISPLAY names one."},
    CommandLineOption{"--help", "-h", "", "Show this help and exit."},
    CommandLineOption{"--version", "-V", "", "Show the program's name and version and exit."},
};

// A command: the kind it sets, how many following words it takes, and how those words are named in
// the error when too few remain.
struct CommandOption {
    std::string_view name;
    ProgramCommandKind kind;
    int arguments;
    std::string_view argumentNames;
};

constexpr std::array kCommands = {
    CommandOption{"--list", ProgramCommandKind::kList, 0, ""},
    CommandOption{"--apply-profile", ProgramCommandKind::kApplyProfile, 1, "NAME"},
    CommandOption{"--export-profile", ProgramCommandKind::kExportProfile, 2, "NAME and FILE"},
    CommandOption{"--import-profile", ProgramCommandKind::kImportProfile, 1, "FILE"},
    CommandOption{"--set-light", ProgramCommandKind::kSetLight, 1, "MODE"},
    CommandOption{"--factory-reset", ProgramCommandKind::kFactoryReset, 0, ""},
};

constexpr std::string_view kSimulate = "--simulate";

// Only the exact texts 201 and 102 are accepted; type is left unchanged when the text is neither.
bool ReadSimulatedType(std::string_view value, int& type) {
    if (value == "201") {
        type = 201;
    } else if (value == "102") {
        type = 102;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::span<const CommandLineOption> CommandLineOptions() {
    return kOptions;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        // A bare --simulate selects the default type; a later --simulate or --simulate=TYPE
        // replaces the earlier choice.
        if (argument == kSimulate) {
            line.simulate = kDefaultSimulatedType;
            continue;
        }
        // "--simulate=" with nothing after it gives an empty value, which is rejected like any
        // other invalid type.
        if (argument.starts_with(std::string(kSimulate) + "=")) {
            const std::string_view value = argument.substr(kSimulate.size() + 1);
            if (!ReadSimulatedType(value, line.simulate)) {
                error =
                    "invalid keyboard '" + std::string(value) + "' for '--simulate': 201 or 102";
                return false;
            }
            continue;
        }
        if (argument == "--headless") {
            line.headless = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            continue;
        }
        if (argument == "--version" || argument == "-V") {
            line.version = true;
            continue;
        }
        const CommandOption* command = nullptr;
        // Commands are matched by their long name only; none of them has a short one.
        for (const CommandOption& option : kCommands) {
            if (argument == option.name) {
                command = &option;
            }
        }
        // A word that is neither a flag nor a command is reported as an unrecognized option when
        // it starts with '-', and as an unexpected argument otherwise.
        if (command == nullptr) {
            error = argument.starts_with("-")
                        ? "unrecognized option '" + std::string(argument) + "'"
                        : "unexpected argument '" + std::string(argument) + "'";
            return false;
        }
        // A second command is refused even when it repeats the first.
        if (line.command.kind != ProgramCommandKind::kNone) {
            error = "one command at a time: '" + std::string(argument) + "' follows another";
            return false;
        }
        // The words left after this one number argc - 1 - i. Example: argv {prog,
        // --export-profile, a} with i = 1 leaves 1, fewer than 2, so the error names "NAME and
        // FILE".
        if (argc - 1 - i < command->arguments) {
            error = "option '" + std::string(argument) + "' needs " +
                    std::string(command->argumentNames);
            return false;
        }
        line.command.kind = command->kind;
        for (int n = 0; n < command->arguments; ++n) {
            // The following words are taken as arguments whatever they look like, and i moves past
            // them; in "--apply-profile --list", "--list" is the profile name.
            line.command.arguments.emplace_back(argv[++i]);
        }
    }
    return true;
}
