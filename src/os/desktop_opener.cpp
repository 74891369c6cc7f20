#include "os/desktop_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

extern char** environ;

namespace {

bool HasControlCharacters(const CString& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<std::string> WebAddressToOpen(const CString& address, bool wwwRule) {
    if (address.empty() || HasControlCharacters(address) || address.find(L' ') != CString::npos) {
        return std::nullopt;
    }
    std::string text = WideToUtf8(address);
    const size_t scheme = text.find("://");
    if (scheme != std::string::npos) {
        const std::string name = Lower(text.substr(0, scheme));
        if ((name != "http" && name != "https") || scheme + 3 == text.size()) {
            return std::nullopt;
        }
        return text;
    }
    // A colon is only allowed before a port number ("host:8080/page"); anything else that
    // looks like a scheme ("javascript:", "file:", "mailto:") is refused.
    const size_t colon = text.find(':');
    const size_t slash = text.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        const std::string port = text.substr(
            colon + 1, slash == std::string::npos ? std::string::npos : slash - colon - 1);
        if (port.empty() ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
    }
    if (text.front() == '-' || text.front() == '/') {
        return std::nullopt;
    }
    if (wwwRule && text.find("www.") == std::string::npos) {
        text.insert(0, "www.");
    }
    return "http://" + text;
}

std::optional<std::string> PathToOpen(const CString& path) {
    if (path.empty() || path.front() != L'/' || HasControlCharacters(path)) {
        return std::nullopt;
    }
    return WideToUtf8(path);
}

bool XdgOpener::Open(const std::string& target) {
    if (target.empty()) {
        return false;
    }
    // A shell that starts the opener in the background and ends at once: the opener is then
    // nobody's child here, and nothing waits for the browser it may run. The target is the
    // shell's $1, never part of the command text.
    std::vector<char*> argv = {const_cast<char*>("sh"),
                               const_cast<char*>("-c"),
                               const_cast<char*>("xdg-open \"$1\" </dev/null >/dev/null 2>&1 &"),
                               const_cast<char*>("sh"),
                               const_cast<char*>(target.c_str()),
                               nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const bool started =
        posix_spawn(&pid, "/bin/sh", nullptr, &attributes, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attributes);
    if (!started) {
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
