// What the update checks have learnt in this run, read by the update buttons. Safe to use
// from several threads.
#pragma once

#include <functional>
#include <mutex>

#include "lumoui/base/cstring.h"

struct UpdateSnapshot {
    // The last version text the server named for the program; kept for the run.
    CString latestProgramVersion;
    // The last version text the server named for the keyboard's firmware; emptied at the start
    // of every firmware check.
    CString latestFirmwareVersion;
    // The keyboard's firmware version as the last firmware check read it, -1 when unknown.
    int keyboardFirmwareVersion = -1;
    // A newer version than the one running is known.
    bool programUpdateKnown = false;
    bool firmwareUpdateKnown = false;
};

class UpdateState {
public:
    UpdateSnapshot Get() const {
        const std::lock_guard lock(lock_);
        return snapshot_;
    }
    void Change(const std::function<void(UpdateSnapshot&)>& change) {
        const std::lock_guard lock(lock_);
        change(snapshot_);
    }

private:
    mutable std::mutex lock_;
    UpdateSnapshot snapshot_;
};
