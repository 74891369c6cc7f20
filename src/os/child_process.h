// Running a helper program (a dialog, an opener) and collecting what it prints: started with
// posix_spawn, waited for with its process descriptor, ended when the caller gives up.
#pragma once

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

struct ChildProcessResult {
    // False when the program could not be started (not found, not executable).
    bool started = false;
    // Its exit status; -1 when it ended by a signal.
    int exitCode = -1;
    // True when the stop request ended it.
    bool stopped = false;
    // What it wrote to its standard output, at most the limit asked for.
    std::string output;
};

// Runs `argv` (argv[0] looked up on PATH) with the program's environment, standard input and
// error on /dev/null, and waits until it ends. A stop request ends it: SIGTERM, and SIGKILL
// when it is still there a second later.
ChildProcessResult RunChildProcess(const std::vector<std::string>& argv, std::stop_token stop,
                                   size_t maxOutput = 1u << 20);
