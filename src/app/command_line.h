// The program's command line: the options it takes, each with the sentence that describes it
// in `brimlow --help` and in the manual page, and the one command a start may carry out.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/program_command.h"

struct CommandLine {
    // Talk to a simulated keyboard of this device type (201 or 102) instead of the HID
    // devices; 0: the real ones.
    int simulate = 0;
    // No display, even where DISPLAY names one.
    bool headless = false;
    bool help = false;
    bool version = false;
    // What to do instead of opening the window (kind kNone: open it).
    ProgramCommand command{};
};

struct CommandLineOption {
    std::string_view name;         // "--simulate"
    std::string_view shortName;    // "-h", or empty
    std::string_view arguments;    // what follows the name: "NAME FILE", "[=TYPE]", or empty
    std::string_view description;  // one sentence, shown after the option's names
};

// Every option, in the order the help lists them.
std::span<const CommandLineOption> CommandLineOptions();

// The keyboard `--simulate` stands for when it names none.
inline constexpr int kDefaultSimulatedType = 201;

// Reads argv[1..argc-1]. False, with `error` saying what is wrong, for an argument that is not
// an option of the table, a missing or invalid value, or a second command; `line` then holds
// what was read before it.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);
