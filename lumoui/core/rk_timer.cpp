/*
 * Gives each RKTimer object a list of records, one per timer it started, each holding a
 * PeriodicTimer whose tick calls OnMTimer(id) and, for application timers, OnMTimer(id, name)
 * after it. Each object also enters a process-wide list at construction and leaves it at
 * destruction, so GetTalTimer can find the owner of an identifier by asking each object through
 * Owns. Identifiers come from one atomic counter shared by all objects. Killing moves records out
 * under the object's lock and destroys their timers only after releasing it, so a tick that is
 * waiting on that lock can finish.
 */
#include "lumoui/core/rk_timer.h"

#include <algorithm>
#include <atomic>

namespace LumoUI {

namespace {

// Every timer object of the process, for GetTalTimer.
struct AllTimers {
    // Guards objects; when GetTalTimer holds it, it also takes each object's lock_ through Owns,
    // so this lock is taken first.
    std::mutex lock;
    std::vector<RKTimer*> objects;
};

// A function-local static, so the list exists before the first RKTimer is built, even one built
// during static initialisation.
AllTimers& TheTimers() {
    static AllTimers all;
    return all;
}

// Starts at 1 and only grows, so no started timer gets 0; fetch_add keeps identifiers distinct
// across threads.
std::atomic<UINT> nextTimerId{1};

}  // namespace

RKTimer::RKTimer() {
    AllTimers& all = TheTimers();
    std::lock_guard guard(all.lock);
    all.objects.push_back(this);
}

RKTimer::~RKTimer() {
    {
        AllTimers& all = TheTimers();
        std::lock_guard guard(all.lock);
        // The object leaves the list before its timers are stopped, so GetTalTimer no longer finds
        // it once destruction has begun.
        std::erase(all.objects, this);
    }
    KillTimer();
}

// The default handlers do nothing; a derived class overrides the one it needs.
void RKTimer::OnMTimer(UINT) {}

void RKTimer::OnMTimer(UINT, const CString&) {}

UINT RKTimer::SetTimer(UINT intervalMs, const CString& name, int appTimer) {
    return AddTimer(intervalMs, name, appTimer, false);
}

UINT RKTimer::AddTimer(UINT intervalMs, const CString& name, int appTimer, bool paused) {
    Record record;
    record.name = name;
    // Normalised to 0 or 1, which IsAppTimer returns as stored.
    record.appTimer = appTimer != 0 ? 1 : 0;
    record.timer = std::make_unique<PeriodicTimer>();
    // An interval of 0 takes no number from the counter; its record gets id 0 and its
    // PeriodicTimer is made but never started.
    const UINT id = intervalMs != 0 ? nextTimerId.fetch_add(1) : 0;
    record.id = id;
    if (id != 0) {
        // Copied out because the record is moved into the list below, and the callback must not
        // refer to it.
        const bool app = record.appTimer != 0;
        // The record is in the list before the first tick can come.
        std::lock_guard guard(lock_);
        record.timer->Start(
            intervalMs,
            [this, id, name, app] {
                OnMTimer(id);
                if (app) {
                    OnMTimer(id, name);
                }
            },
            paused);
        records_.push_back(std::move(record));
        return id;
    }
    // A record with id 0 is still listed, so KillTimer by name or KillTimer() removes it, and
    // KillTimer(0) finds the first such record.
    std::lock_guard guard(lock_);
    records_.push_back(std::move(record));
    return 0;
}

void RKTimer::Stop(std::vector<Record>& records) {
    for (Record& r : records) {
        r.timer.reset();  // stops it and waits for a tick in progress
    }
    records.clear();
}

int RKTimer::KillTimer(UINT id) {
    // Holds the record to stop so its timer is destroyed after lock_ is released.
    std::vector<Record> doomed;
    {
        std::lock_guard guard(lock_);
        auto it = std::find_if(records_.begin(), records_.end(),
                               [id](const Record& r) { return r.id == id; });
        if (it == records_.end()) {
            return 0;
        }
        doomed.push_back(std::move(*it));
        records_.erase(it);
    }
    Stop(doomed);
    return 1;
}

int RKTimer::KillTimer(const CString& name) {
    std::vector<Record> doomed;
    {
        std::lock_guard guard(lock_);
        // Removes every record of that name, not only the first.
        for (auto it = records_.begin(); it != records_.end();) {
            if (it->name == name) {
                doomed.push_back(std::move(*it));
                it = records_.erase(it);
            } else {
                ++it;
            }
        }
    }
    const int found = doomed.empty() ? 0 : 1;
    Stop(doomed);
    return found;
}

void RKTimer::KillTimer() {
    std::vector<Record> doomed;
    {
        std::lock_guard guard(lock_);
        // Takes the whole list in one swap, leaving records_ empty while the timers are stopped.
        doomed.swap(records_);
    }
    Stop(doomed);
}

int RKTimer::PauseTimer(UINT id, bool pause) {
    std::lock_guard guard(lock_);
    for (Record& r : records_) {
        // Pause and Resume run with lock_ held; the first record with that id answers 1, even one
        // whose timer never started.
        if (r.id == id) {
            if (pause) {
                r.timer->Pause();
            } else {
                r.timer->Resume();
            }
            return 1;
        }
    }
    return 0;
}

CString RKTimer::GetTimerName(UINT id) const {
    std::lock_guard guard(lock_);
    for (const Record& r : records_) {
        if (r.id == id) {
            return r.name;
        }
    }
    return CString();
}

int RKTimer::IsAppTimer(UINT id) const {
    std::lock_guard guard(lock_);
    for (const Record& r : records_) {
        if (r.id == id) {
            return r.appTimer;
        }
    }
    return 0;
}

int RKTimer::GetTimerIsRun(UINT id) const {
    std::lock_guard guard(lock_);
    for (const Record& r : records_) {
        // A record with that id whose timer is not running is passed over and the search goes on.
        if (r.id == id && r.timer->IsRunning()) {
            return 1;
        }
    }
    return 0;
}

int RKTimer::GetTimerIsRun(const CString& name) const {
    std::lock_guard guard(lock_);
    for (const Record& r : records_) {
        // 1 when any timer of that name runs, even if others of the name do not.
        if (r.name == name && r.timer->IsRunning()) {
            return 1;
        }
    }
    return 0;
}

bool RKTimer::Owns(UINT id) const {
    std::lock_guard guard(lock_);
    return std::any_of(records_.begin(), records_.end(),
                       [id](const Record& r) { return r.id == id; });
}

RKTimer* RKTimer::GetTalTimer(UINT id) {
    // Identifier 0 is refused at once, even though records of timers that never started carry it.
    if (id == 0) {
        return nullptr;
    }
    AllTimers& all = TheTimers();
    // Holding the list's lock keeps any object from leaving the list while Owns is called on it.
    std::lock_guard guard(all.lock);
    for (RKTimer* timer : all.objects) {
        if (timer->Owns(id)) {
            return timer;
        }
    }
    return nullptr;
}

}  // namespace LumoUI
