// What the program says about itself as a command. `brimlow --help` and the manual page are
// both written from these texts, so the two never disagree.
#pragma once

#include <span>
#include <string>
#include <string_view>

// The executable's name, as users type it.
inline constexpr std::string_view kCommandName = "brimlow";
// One line saying what the program does: lower case and without a full stop, as the name line
// of a manual page has it.
inline constexpr std::string_view kCommandSummary =
    "configure the keys, macros and lighting of a gaming keyboard";
// What follows the command name in the usage line.
inline constexpr std::string_view kCommandUsage = "[OPTION]...";

struct CommandFile {
    std::string_view path;
    std::string_view description;
};

// The paragraphs that describe the program.
std::span<const std::string_view> CommandDescription();
// The files the program reads and writes, for the manual page.
std::span<const CommandFile> CommandFiles();

struct CommandExitStatus {
    int code;
    std::string_view description;
};

// The exit codes of the commands, for the help and the manual page.
std::span<const CommandExitStatus> CommandExitStatuses();

// The text of `brimlow --help`: usage, summary, description and the options, wrapped to
// `width` columns.
std::string FormatHelpText(size_t width = 79);

// `text` cut into lines of at most `width` characters at spaces (a longer word stands alone);
// every line starts with `indent` spaces and ends with a newline. No words give one empty line.
std::string WrapText(std::string_view text, size_t indent, size_t width);
