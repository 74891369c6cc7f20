/*
 * Runs zenity as a child process so the user can pick a file, building its command line from the
 * request and reading the chosen path from what it prints. Choose checks for a display first, then
 * runs the line from Arguments, stoppable through the stop token, and maps the exit status and
 * output to an outcome.
 */
#include "os/zenity_file_chooser.h"

#include <cstdlib>
#include <utility>

#include "os/child_process.h"

namespace {

// zenity's exit statuses: a file was chosen, the dialog was closed without one.
constexpr int kZenityChosen = 0;
constexpr int kZenityCancelled = 1;

// zenity draws on a display; without one it fails like a cancelled dialog.
bool HasDisplay() {
    // A variable that is set but empty counts as absent.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

ZenityFileChooser::ZenityFileChooser(std::string program) : program_(std::move(program)) {}

std::vector<std::string> ZenityFileChooser::Arguments(const FileDialogRequest& request) const {
    // The title is always passed; an empty title gives "--title=" with no text.
    std::vector<std::string> arguments = {program_, "--file-selection",
                                          "--title=" + WideToUtf8(request.title)};
    if (request.kind == FileDialogKind::kSave) {
        arguments.emplace_back("--save");
        arguments.emplace_back("--confirm-overwrite");
        if (!request.suggestedName.empty()) {
            arguments.push_back("--filename=" + WideToUtf8(request.suggestedName));
        }
    }
    for (const FileFilter& filter : request.filters) {
        // Each filter becomes one option in zenity's "name | pattern" form; for example name
        // "Profiles" and pattern "*.ini" give "--file-filter=Profiles | *.ini".
        arguments.push_back("--file-filter=" + WideToUtf8(filter.name) + " | " +
                            WideToUtf8(filter.pattern));
    }
    return arguments;
}

FileDialogResult ZenityFileChooser::Choose(const FileDialogRequest& request, std::stop_token stop) {
    if (!HasDisplay()) {
        return {FileDialogOutcome::kUnavailable, {}, {}};
    }
    const ChildProcessResult run = RunChildProcess(Arguments(request), stop);
    // A stop request gives the default result, the same one a closed dialog gives.
    if (run.stopped) {
        return {};
    }
    // Any exit status other than chosen or cancelled is taken as zenity failing.
    if (!run.started || (run.exitCode != kZenityChosen && run.exitCode != kZenityCancelled)) {
        return {FileDialogOutcome::kUnavailable, {}, {}};
    }
    // One path on one line.
    std::string path = run.output;
    // Only one trailing newline is dropped: "/tmp/a.ini\n" becomes "/tmp/a.ini".
    if (!path.empty() && path.back() == '\n') {
        path.pop_back();
    }
    // Status 1, or status 0 with nothing printed, counts as a cancel.
    if (run.exitCode != kZenityChosen || path.empty()) {
        return {};
    }
    return ChosenFile(Utf8ToWide(path));
}
