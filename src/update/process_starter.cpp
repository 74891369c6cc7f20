#include "update/process_starter.h"

#include <signal.h>
#include <spawn.h>

#include <string>

extern char** environ;

namespace {

// Releases a spawn attribute or file action object with its owner.
class SpawnSettings {
public:
    SpawnSettings() {
        attributesReady_ = posix_spawnattr_init(&attributes_) == 0;
        actionsReady_ = posix_spawn_file_actions_init(&actions_) == 0;
    }
    ~SpawnSettings() {
        if (attributesReady_) {
            posix_spawnattr_destroy(&attributes_);
        }
        if (actionsReady_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    bool Prepare() {
        if (!attributesReady_ || !actionsReady_) {
            return false;
        }
        // A session of its own keeps the installer running when the program's terminal or
        // session goes; signals start from their defaults whatever the program blocked or
        // ignored.
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        return posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                          POSIX_SPAWN_SETSIGDEF) == 0 &&
               posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
               posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
               posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
    }

    const posix_spawnattr_t* Attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* Actions() const { return &actions_; }

private:
    posix_spawnattr_t attributes_{};
    posix_spawn_file_actions_t actions_{};
    bool attributesReady_ = false;
    bool actionsReady_ = false;
};

}  // namespace

bool PosixProcessStarter::Start(const CString& path) {
    std::string file = WideToUtf8(path);
    SpawnSettings settings;
    if (file.empty() || !settings.Prepare()) {
        return false;
    }
    char* arguments[] = {file.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn reports a program that cannot be executed as its own failure.
    if (posix_spawn(&pid, file.c_str(), settings.Actions(), settings.Attributes(), arguments,
                    environ) != 0) {
        return false;
    }
    lastStarted_ = pid;
    return true;
}
