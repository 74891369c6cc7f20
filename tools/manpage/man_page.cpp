#include "man_page.h"

#include <cctype>

#include "app/command_help.h"
#include "app/command_line.h"

namespace {

// Running text: backslashes are escaped, and a line may not start with a control character.
std::string Text(std::string_view text) {
    std::string out = text.starts_with('.') || text.starts_with('\'') ? "\\&" : "";
    for (const char c : text) {
        out += c == '\\' ? std::string("\\e") : std::string(1, c);
    }
    return out;
}

// Something typed as it stands (options, paths): every hyphen is a minus sign, so copying it
// from the rendered page gives what the shell expects.
std::string Literal(std::string_view text) {
    std::string out;
    for (const char c : Text(text)) {
        out += c == '-' ? std::string("\\-") : std::string(1, c);
    }
    return out;
}

std::string Upper(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::string FormatManPage(std::string_view footer) {
    const std::string name = Literal(kCommandName);
    std::string page =
        ".TH " + Upper(kCommandName) + " 1 \"\" \"" + Text(footer) + "\" \"User Commands\"\n";
    // Paths and options read badly when hyphenated.
    page += ".nh\n";
    page += ".SH NAME\n" + name + " \\- " + Text(kCommandSummary) + "\n";
    page += ".SH SYNOPSIS\n.B " + name + "\n[\\fIOPTION\\fR]...\n";
    page += ".SH DESCRIPTION\n";
    bool first = true;
    for (const std::string_view paragraph : CommandDescription()) {
        page += (first ? "" : ".PP\n") + Text(paragraph) + "\n";
        first = false;
    }
    page += ".SH OPTIONS\n";
    for (const CommandLineOption& option : CommandLineOptions()) {
        page += ".TP\n";
        // "\fB--set-light\fR \fIMODE\fR": the name in bold, its arguments in italics.
        std::string names =
            option.shortName.empty()
                ? "\\fB" + Literal(option.name) + "\\fR"
                : "\\fB" + Literal(option.shortName) + "\\fR, \\fB" + Literal(option.name) + "\\fR";
        if (!option.arguments.empty()) {
            names += (option.arguments.starts_with("[") ? "" : " ") + std::string("\\fI") +
                     Literal(option.arguments) + "\\fR";
        }
        page += names + "\n" + Text(option.description) + "\n";
    }
    page += ".SH EXIT STATUS\n";
    for (const CommandExitStatus& status : CommandExitStatuses()) {
        page += ".TP\n.B " + std::to_string(status.code) + "\n" + Text(status.description) + "\n";
    }
    page += ".SH FILES\n";
    for (const CommandFile& file : CommandFiles()) {
        page += ".TP\n.I \"" + Literal(file.path) + "\"\n" + Text(file.description) + "\n";
    }
    page += ".SH SEE ALSO\n.BR udev (7)\n";
    return page;
}
