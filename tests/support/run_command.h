// Running shell commands from tests: what they print and how they end.
#pragma once

#include <string>

struct CommandResult {
    int exitCode = -1;   // -1 when the command could not run or ended by a signal
    std::string output;  // what it wrote to its standard output
};

// Runs `command` with /bin/sh and collects its standard output; redirect stderr in the command
// to see it.
CommandResult RunCommand(const std::string& command);

// `text` as one word of a shell command.
std::string ShellQuote(const std::string& text);
