/*
 * Translates command-line commands and their replies to and from string lists for a running copy
 * of the program. A constant table gives each command kind its option name, its exact argument
 * count and the index of its file argument. Find looks a kind up in that table, and the encoders
 * and decoders all go through it. A kind the table lacks, such as kNone, therefore encodes to an
 * empty list.
 */
#include "app/program_command.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

struct CommandName {
    ProgramCommandKind kind;
    std::string_view name;
    // The exact number of arguments after the option; DecodeCommand rejects any other count.
    size_t arguments;
    // The index of the file argument, or -1.
    int file;
};

constexpr std::array kNames = {
    CommandName{ProgramCommandKind::kList, "--list", 0, -1},
    CommandName{ProgramCommandKind::kApplyProfile, "--apply-profile", 1, -1},
    CommandName{ProgramCommandKind::kExportProfile, "--export-profile", 2, 1},
    CommandName{ProgramCommandKind::kImportProfile, "--import-profile", 1, 0},
    CommandName{ProgramCommandKind::kSetLight, "--set-light", 1, -1},
    CommandName{ProgramCommandKind::kFactoryReset, "--factory-reset", 0, -1},
};

const CommandName* Find(ProgramCommandKind kind) {
    for (const CommandName& name : kNames) {
        if (name.kind == kind) {
            return &name;
        }
    }
    return nullptr;
}

}  // namespace

void MakeFileArgumentsAbsolute(ProgramCommand& command) {
    const CommandName* name = Find(command.kind);
    // Commands without a file argument, or with too few arguments to reach it, are left as they
    // are.
    if (name == nullptr || name->file < 0 ||
        static_cast<size_t>(name->file) >= command.arguments.size()) {
        return;
    }
    std::string& file = command.arguments[static_cast<size_t>(name->file)];
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // On an error, or for an empty argument, the text stays unchanged.
    if (!error && !file.empty()) {
        file = absolute.string();
    }
}

std::vector<std::string> EncodeCommand(const ProgramCommand& command) {
    const CommandName* name = Find(command.kind);
    if (name == nullptr) {
        return {};
    }
    std::vector<std::string> request{std::string(name->name)};
    request.insert(request.end(), command.arguments.begin(), command.arguments.end());
    return request;
}

std::optional<ProgramCommand> DecodeCommand(const std::vector<std::string>& request) {
    if (request.empty()) {
        return std::nullopt;
    }
    for (const CommandName& name : kNames) {
        // Both the option name and the count must match: {"--export-profile", "Work", "out.json"}
        // has size 3, which equals 2 + 1.
        if (request[0] == name.name && request.size() == name.arguments + 1) {
            return ProgramCommand{name.kind, {request.begin() + 1, request.end()}};
        }
    }
    return std::nullopt;
}

std::vector<std::string> EncodeReply(const CommandReply& reply) {
    return {std::to_string(reply.exitCode), reply.output, reply.error};
}

std::optional<CommandReply> DecodeReply(const std::vector<std::string>& strings) {
    if (strings.size() != 3) {
        return std::nullopt;
    }
    CommandReply reply;
    const std::string& code = strings[0];
    const auto [end, error] =
        std::from_chars(code.data(), code.data() + code.size(), reply.exitCode);
    // The whole first string must be a decimal int, so "3x", an empty string and a value outside
    // int's range all make the list no reply.
    if (error != std::errc() || end != code.data() + code.size()) {
        return std::nullopt;
    }
    reply.output = strings[1];
    reply.error = strings[2];
    return reply;
}
