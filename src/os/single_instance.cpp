#include "os/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "lumoui/base/format.h"
#include "os/safe_file_name.h"
#include "os/xdg_folders.h"

CString SingleInstanceLock::PathOf(const CString& programName) {
    const CString name = SafeFileNameComponent(programName);
    const CString runtime = UserRuntimeFolder();
    if (!runtime.empty()) {
        return runtime + name + L".lock";
    }
    // No runtime folder: a per-user name in /tmp, opened without following links.
    return Format(L"/tmp/%s-%u.lock", name.c_str(), static_cast<unsigned>(getuid()));
}

bool SingleInstanceLock::Acquire(const CString& programName) {
    if (file_.IsValid()) {
        return true;
    }
    UniqueFd file(open(WideToUtf8(PathOf(programName)).c_str(),
                       O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.IsValid()) {
        return true;
    }
    if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        return errno != EWOULDBLOCK;
    }
    file_ = std::move(file);
    return true;
}
