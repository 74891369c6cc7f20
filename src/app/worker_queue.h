// The worker's command queue: appended to by any thread (pages, notifications, the worker
// itself), consumed by the worker, first in, first out. Every append wakes the worker.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class WorkerQueue {
public:
    // `wake` runs after every append, outside the queue's lock.
    void SetWakeHandler(std::function<void()> wake);

    void Append(int command);
    // Appends unless the same command already waits behind the first one (which may be
    // running): two refreshes in a row write the keyboard once.
    void AppendOnce(int command);
    // Appends unless the same command waits in the queue and has not started yet (the first
    // one may be running): changes made meanwhile are all sent by the waiting one. True when
    // it was appended.
    bool AppendUnlessWaiting(int command);
    // The first command, kept in the queue while it runs; false when the queue is empty.
    bool Front(int& command) const;
    // Front for the worker: the first command counts as started from now until PopFront.
    bool Begin(int& command);
    // Removes the first command; false when the queue was empty.
    bool PopFront();
    bool IsEmpty() const;
    // Waits until the queue is empty: every command queued before has been done. False when
    // `limit` passed first.
    bool WaitUntilEmpty(std::chrono::milliseconds limit) const;
    size_t Size() const;
    bool Contains(int command) const;
    // A copy, first to last.
    std::vector<int> Snapshot() const;
    void Clear();

private:
    mutable std::mutex lock_;
    mutable std::condition_variable emptied_;
    std::deque<int> commands_;
    bool frontStarted_ = false;
    std::function<void()> wake_;
};
