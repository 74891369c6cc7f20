// How a window's program is told from what the desktop knows of the window: its process (when
// the desktop names one on this machine) leads to the executable; the window's class is kept
// beside it and stands alone where the process is not known.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "os/active_window_source.h"

// The executable of a running process: the target of /proc/<pid>/exe under `procRoot`, without
// the " (deleted)" the kernel adds once the file was replaced (an update installed while the
// program runs). Empty when the process is gone or not ours to look at.
std::string ExecutableOfProcess(pid_t pid, const std::string& procRoot = "/proc");

// The identity of a window whose owner is `pid` (0: not known) and whose class is `wmClass`.
// `executableOf` reads a process's executable (ExecutableOfProcess by default).
WindowIdentity IdentifyWindow(pid_t pid, std::string wmClass,
                              const std::function<std::string(pid_t)>& executableOf = {});
