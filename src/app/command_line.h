// The program's command line: the options it takes, each with the sentence that describes it
// in `brimlow --help` and in the manual page.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct CommandLine {
    // Talk to the simulated keyboard instead of the HID devices.
    bool simulate = false;
    // No display, even where DISPLAY names one.
    bool headless = false;
    bool help = false;
    bool version = false;
};

struct CommandLineOption {
    std::string_view name;         // "--simulate"
    std::string_view shortName;    // "-h", or empty
    bool CommandLine::*flag;       // the field the option sets
    std::string_view description;  // one sentence, shown after the option's names
};

// Every option, in the order the help lists them.
std::span<const CommandLineOption> CommandLineOptions();

// Reads argv[1..argc-1]. False, with `error` naming the argument, when one of them is not an
// option of the table; `line` then holds what was read before it.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);
