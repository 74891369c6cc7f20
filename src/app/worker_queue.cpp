/*
 * Holds the worker's commands in a mutex-guarded deque; the worker takes the first by Begin,
 * leaves it queued while it runs and removes it by PopFront, and frontStarted_ marks that span.
 * The append variants differ only in which queued entries count as duplicates, and each append
 * that goes ahead ends in Append, which calls the wake handler.
 */
#include "app/worker_queue.h"

#include <algorithm>

void WorkerQueue::SetWakeHandler(std::function<void()> wake) {
    const std::lock_guard guard(lock_);
    wake_ = std::move(wake);
}

void WorkerQueue::Append(int command) {
    // The handler is copied under the lock and called after the lock is released, so a handler
    // that appends to or reads the queue does not block on the same mutex.
    std::function<void()> wake;
    {
        const std::lock_guard guard(lock_);
        commands_.push_back(command);
        wake = wake_;
    }
    if (wake) {
        wake();
    }
}

void WorkerQueue::AppendOnce(int command) {
    {
        const std::lock_guard guard(lock_);
        // The first entry is left out of the search whether or not it has started: with [5, 6]
        // appending 6 is skipped, with [6] alone it is appended.
        if (commands_.size() > 1 &&
            std::find(commands_.begin() + 1, commands_.end(), command) != commands_.end()) {
            return;
        }
    }
    Append(command);
}

bool WorkerQueue::AppendUnlessWaiting(int command) {
    {
        const std::lock_guard guard(lock_);
        // Only a started first entry is skipped: with [7] not yet begun, appending 7 returns
        // false; after Begin it returns true.
        const auto waiting = commands_.begin() + (frontStarted_ && !commands_.empty() ? 1 : 0);
        if (std::find(waiting, commands_.end(), command) != commands_.end()) {
            return false;
        }
    }
    Append(command);
    return true;
}

bool WorkerQueue::Begin(int& command) {
    const std::lock_guard guard(lock_);
    if (commands_.empty()) {
        return false;
    }
    command = commands_.front();
    frontStarted_ = true;
    return true;
}

bool WorkerQueue::Front(int& command) const {
    const std::lock_guard guard(lock_);
    if (commands_.empty()) {
        return false;
    }
    command = commands_.front();
    return true;
}

bool WorkerQueue::PopFront() {
    const std::lock_guard guard(lock_);
    if (commands_.empty()) {
        return false;
    }
    commands_.pop_front();
    frontStarted_ = false;
    // Waiters wake only on the step to empty.
    if (commands_.empty()) {
        emptied_.notify_all();
    }
    return true;
}

bool WorkerQueue::WaitUntilEmpty(std::chrono::milliseconds limit) const {
    std::unique_lock guard(lock_);
    return emptied_.wait_for(guard, limit, [this] { return commands_.empty(); });
}

bool WorkerQueue::IsEmpty() const {
    const std::lock_guard guard(lock_);
    return commands_.empty();
}

size_t WorkerQueue::Size() const {
    const std::lock_guard guard(lock_);
    return commands_.size();
}

bool WorkerQueue::Contains(int command) const {
    const std::lock_guard guard(lock_);
    return std::find(commands_.begin(), commands_.end(), command) != commands_.end();
}

std::vector<int> WorkerQueue::Snapshot() const {
    const std::lock_guard guard(lock_);
    return {commands_.begin(), commands_.end()};
}

void WorkerQueue::Clear() {
    const std::lock_guard guard(lock_);
    commands_.clear();
    frontStarted_ = false;
    emptied_.notify_all();
}
