#include "app/command_line.h"

#include <array>

namespace {

constexpr std::array kOptions = {
    CommandLineOption{"--simulate", "", &CommandLine::simulate,
                      "Talk to a simulated keyboard instead of the connected ones, to try every "
                      "page without the hardware."},
    CommandLineOption{"--headless", "", &CommandLine::headless,
                      "Run without a display, even where DISPLAY names one."},
    CommandLineOption{"--help", "-h", &CommandLine::help, "Show this help and exit."},
    CommandLineOption{"--version", "-V", &CommandLine::version,
                      "Show the program's name and version and exit."},
};

}  // namespace

std::span<const CommandLineOption> CommandLineOptions() {
    return kOptions;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        const CommandLineOption* found = nullptr;
        for (const CommandLineOption& option : kOptions) {
            if (argument == option.name ||
                (!option.shortName.empty() && argument == option.shortName)) {
                found = &option;
                break;
            }
        }
        if (found == nullptr) {
            error = argument.starts_with("-")
                        ? "unrecognized option '" + std::string(argument) + "'"
                        : "unexpected argument '" + std::string(argument) + "'";
            return false;
        }
        line.*(found->flag) = true;
    }
    return true;
}
