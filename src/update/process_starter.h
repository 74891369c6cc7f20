// Starting an installer or firmware updater that outlives the program: its own session, the
// program's environment, default signal handling, and none of the program's descriptors
// beyond standard input, output and error.
#pragma once

#include <sys/types.h>

#include "lumoui/base/cstring.h"

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;

    // True once the executable at `path` runs; false when it could not be started.
    virtual bool Start(const CString& path) = 0;
};

class PosixProcessStarter : public ProcessStarter {
public:
    bool Start(const CString& path) override;

    // The process started last, -1 before any.
    pid_t LastStarted() const { return lastStarted_; }

private:
    pid_t lastStarted_ = -1;
};
