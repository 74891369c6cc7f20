// The worker queue's coalescing: a command that waits unstarted takes later changes along; one
// that runs already does not.
#include <gtest/gtest.h>

#include "app/worker_command.h"
#include "app/worker_queue.h"

namespace {

TEST(WorkerQueue, AWaitingWriteIsNotQueuedTwiceButARunningOneIs) {
    WorkerQueue queue;
    int wakes = 0;
    queue.SetWakeHandler([&] { ++wakes; });
    EXPECT_TRUE(queue.AppendUnlessWaiting(CMD_WRITE_LIGHT));
    EXPECT_FALSE(queue.AppendUnlessWaiting(CMD_WRITE_LIGHT)) << "the waiting one sends it";
    EXPECT_TRUE(queue.AppendUnlessWaiting(CMD_WRITE_KEYS));
    EXPECT_EQ(queue.Snapshot(), (std::vector<int>{CMD_WRITE_LIGHT, CMD_WRITE_KEYS}));

    // The worker starts the light write: a change now needs a write of its own.
    int command = 0;
    ASSERT_TRUE(queue.Begin(command));
    EXPECT_EQ(command, CMD_WRITE_LIGHT);
    EXPECT_TRUE(queue.AppendUnlessWaiting(CMD_WRITE_LIGHT));
    EXPECT_FALSE(queue.AppendUnlessWaiting(CMD_WRITE_LIGHT));
    EXPECT_FALSE(queue.AppendUnlessWaiting(CMD_WRITE_KEYS));
    ASSERT_TRUE(queue.PopFront());
    // Done: the next front waits unstarted until the worker begins it.
    EXPECT_EQ(queue.Snapshot(), (std::vector<int>{CMD_WRITE_KEYS, CMD_WRITE_LIGHT}));
    EXPECT_FALSE(queue.AppendUnlessWaiting(CMD_WRITE_KEYS));
    EXPECT_EQ(wakes, 3);
}

}  // namespace
