/*
 * Produces the help text from the shared tables of description, files and options. FormatHelpText
 * writes the usage line and the summary with a capital, wraps each description paragraph, and then
 * sets the options in two columns. The names start two spaces in, and the descriptions are wrapped
 * at one common column found from the longest names. WrapText does all the wrapping.
 */
#include "app/command_help.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/command_line.h"

namespace {

constexpr std::array<std::string_view, 3> kDescription = {
    "brimlow remaps the keys of the keyboards named in its device catalogue (config.xml in the "
    "program folder), records macros, sets light modes and per-key colours, lets the lighting "
    "follow the music or the screen, and keeps profiles that can be exported and imported as "
    "XML files. Keys that the keyboard cannot carry out itself are carried out on the computer.",
    "Only one copy runs in a session: a second start hands over to the running copy and ends.",
    "On high-density screens the window is drawn at the desktop's scale, the X resource Xft.dpi "
    "divided by 96. Another scale (1 to 4 in quarter steps) is chosen with a line scale=1.5 in "
    "the settings file, or for one run with the environment variable BRIMLOW_SCALE=2.",
};

constexpr std::array kFiles = {
    CommandFile{"/usr/lib/brimlow/",
                "The program folder: the program, its toolkit library, the device catalogue "
                "config.xml, the keyboard layouts, the language texts, the skin images and the "
                "fonts."},
    CommandFile{"$XDG_CONFIG_HOME/Brimlow/settings.ini",
                "The interface language, what closing the window does and the display scale "
                "(~/.config when XDG_CONFIG_HOME is not set)."},
    CommandFile{"$XDG_DATA_HOME/Brimlow Files/db/",
                "One database per keyboard model with its key functions, macros, lighting and "
                "profiles (~/.local/share when XDG_DATA_HOME is not set)."},
    CommandFile{"/usr/lib/udev/rules.d/70-brimlow.rules",
                "Lets the user logged in at the seat open the catalogued keyboards without root "
                "rights."},
};

// "-h, --help" or "    --simulate": long names line up whether or not a short one comes first.
std::string OptionNames(const CommandLineOption& option) {
    return option.shortName.empty()
               ? "    " + std::string(option.name)
               : std::string(option.shortName) + ", " + std::string(option.name);
}

}  // namespace

std::span<const std::string_view> CommandDescription() {
    return kDescription;
}

std::span<const CommandFile> CommandFiles() {
    return kFiles;
}

std::string WrapText(std::string_view text, size_t indent, size_t width) {
    std::string out;
    std::string line;
    // The indent is added to each finished line, and it counts toward width although it is not
    // kept in line.
    const auto finishLine = [&] {
        out += std::string(indent, ' ') + line + "\n";
        line.clear();
    };
    size_t start = 0;
    while (start < text.size()) {
        // Words are split at single spaces. Two spaces in a row give an empty word, which is
        // skipped, and start set one past the last word ends the loop.
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            continue;
        }
        // A word is never split; it moves to a fresh line when it would overrun, and a word longer
        // than the width stands alone past the limit. Example: indent 0, width 10, line "alpha"
        // and word "beta": 5 + 1 + 4 = 10 fits, but "gamma" after that would need 16, so a new
        // line starts.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            finishLine();
        }
        line += line.empty() ? std::string(word) : " " + std::string(word);
    }
    if (!line.empty()) {
        finishLine();
    }
    // An empty or all-space text still gives one line, a bare newline without the indent.
    return out.empty() ? "\n" : out;
}

std::string FormatHelpText(size_t width) {
    std::string summary(kCommandSummary);
    // The summary is stored in lower case for the manual's name line; only the help raises its
    // first letter.
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    std::string text = "Usage: " + std::string(kCommandName) + " " + std::string(kCommandUsage) +
                       "\n" + summary + ".\n";
    for (const std::string_view paragraph : kDescription) {
        text += "\n" + WrapText(paragraph, 0, width);
    }
    text += "\nOptions:\n";
    size_t column = 0;
    for (const CommandLineOption& option : CommandLineOptions()) {
        // The column is two leading spaces, the names and a gap of at least two spaces; "-h,
        // --help" (10 characters) gives 14, and the widest option sets the column for all of them.
        column = std::max(column, 2 + OptionNames(option).size() + 2);
    }
    for (const CommandLineOption& option : CommandLineOptions()) {
        std::string lines = WrapText(option.description, column, width);
        const std::string names = "  " + OptionNames(option);
        // The first wrapped line begins with column spaces, and the names overwrite the start of
        // it. They always fit, because column leaves at least two spaces after the longest names.
        lines.replace(0, names.size(), names);
        text += lines;
    }
    return text;
}
