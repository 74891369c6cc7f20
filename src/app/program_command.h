// A command given on the command line (list the profiles, apply or exchange one, set a light
// mode, reset), what running it answers, and how both travel to a copy of the program that
// runs already, as lists of strings.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class ProgramCommandKind {
    kNone,
    kList,
    kApplyProfile,
    kExportProfile,
    kImportProfile,
    kSetLight,
    kFactoryReset,
};

struct ProgramCommand {
    ProgramCommandKind kind = ProgramCommandKind::kNone;
    // In the order the option takes them: a profile name, a file, a light mode.
    std::vector<std::string> arguments;

    bool operator==(const ProgramCommand&) const = default;
};

// The exit codes of a command; scripts may rely on them.
inline constexpr int kExitDone = 0;
// The command could not be carried out (a file not written, the program busy).
inline constexpr int kExitFailed = 1;
// The command line is wrong.
inline constexpr int kExitUsage = 2;
// No keyboard of the catalogue is connected.
inline constexpr int kExitNoKeyboard = 3;
// No profile or light mode of that name.
inline constexpr int kExitNotFound = 4;
// The file cannot be read, or is no profile file.
inline constexpr int kExitBadFile = 5;

struct CommandReply {
    int exitCode = kExitDone;
    // For standard output and standard error, each empty or ending in a newline.
    std::string output;
    std::string error;

    bool operator==(const CommandReply&) const = default;
};

// File arguments made absolute against the current folder, for a copy that runs elsewhere.
void MakeFileArgumentsAbsolute(ProgramCommand& command);

// The command as strings: its option name, then its arguments.
std::vector<std::string> EncodeCommand(const ProgramCommand& command);
// None for a list that names no command, or one with the wrong number of arguments.
std::optional<ProgramCommand> DecodeCommand(const std::vector<std::string>& request);

// The reply as strings: the exit code in decimal, the output, the error text.
std::vector<std::string> EncodeReply(const CommandReply& reply);
// None for a list that is not a reply.
std::optional<CommandReply> DecodeReply(const std::vector<std::string>& strings);
