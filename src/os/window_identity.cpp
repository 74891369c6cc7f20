#include "os/window_identity.h"

#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kDeletedMark = " (deleted)";

}  // namespace

std::string ExecutableOfProcess(pid_t pid, const std::string& procRoot) {
    if (pid <= 0) {
        return {};
    }
    const std::string link = procRoot + "/" + std::to_string(pid) + "/exe";
    std::vector<char> buffer(4096);
    const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    // A path that fills the whole buffer may have been cut short: not trusted.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) {
        return {};
    }
    std::string path(buffer.data(), static_cast<size_t>(length));
    if (path.size() > kDeletedMark.size() && path.ends_with(kDeletedMark)) {
        path.resize(path.size() - kDeletedMark.size());
    }
    // Only absolute paths name a file; anything else is not an executable we can link.
    return path.starts_with('/') ? path : std::string();
}

WindowIdentity IdentifyWindow(pid_t pid, std::string wmClass,
                              const std::function<std::string(pid_t)>& executableOf) {
    WindowIdentity identity;
    identity.wmClass = std::move(wmClass);
    if (pid > 0) {
        identity.pid = pid;
        identity.exePath = executableOf ? executableOf(pid) : ExecutableOfProcess(pid);
    }
    return identity;
}
