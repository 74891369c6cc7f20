/*
 * Builds an argv from the application and its arguments, spawns it with posix_spawnp using the
 * current environment, and blocks in waitpid until the child ends.
 */
#include "os/run_and_wait.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

bool RunAndWait(const std::string& application, const std::vector<std::string>& arguments,
                int* exitCode) {
    if (application.empty()) {
        return false;
    }
    // The strings are copied so that argv can point at modifiable char data, as posix_spawnp
    // requires; words must outlive the spawn.
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(application);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, application.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    pid_t ended = 0;
    // A wait cut short by a signal is retried.
    do {
        ended = waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (exitCode != nullptr) {
        *exitCode = ended == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return ended == pid;
}
