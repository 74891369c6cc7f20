// The worker thread's timing on virtual time: asleep until woken, then a step at once and one
// every 16 ms on fixed deadlines for as long as there is work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "app/c_thread_basic.h"
#include "app/connection_state.h"
#include "lumoui/win/headless/headless_backend.h"
#include "lumoui/win/win_api.h"

namespace {

// A worker whose every step records the clock and counts stepsLeft down, never below zero;
// HasMoreWork reports a count above zero, so the base keeps stepping exactly stepsLeft times after
// a wake.
class CountingWorker final : public CThreadBasic {
public:
    // Stop runs here, before stepsLeft, times and lock are destroyed, so no step can still be
    // using them.
    ~CountingWorker() override { Stop(); }

    // Atomic because the test thread sets it while the worker thread reads and lowers it.
    std::atomic<int> stepsLeft{0};
    // One GetTickCount64 reading per step, guarded by lock because the test reads it from its own
    // thread.
    std::vector<uint64_t> times;
    std::mutex lock;

protected:
    // The lock spans both the record and the decrement, so a reader never sees a time without its
    // count change.
    void ThreadStep() override {
        const std::lock_guard guard(lock);
        times.push_back(GetTickCount64());
        if (stepsLeft > 0) {
            --stepsLeft;
        }
    }
    bool HasMoreWork() override { return stepsLeft > 0; }
};

class WorkerThreadTest : public ::testing::Test {
protected:
    void SetUp() override { display = LumoUI::UseHeadlessBackend(); }
    LumoUI::HeadlessBackend* display = nullptr;
};

TEST_F(WorkerThreadTest, SleepsUntilWokenThenKeepsA16MillisecondCadenceWhileBusy) {
    CountingWorker worker;
    ASSERT_TRUE(worker.Start());
    // Ten virtual seconds with no work and no Wake must produce no step at all.
    display->AdvanceTime(10000);
    EXPECT_EQ(worker.Wakeups(), 0u) << "nothing to do: no wake-up at all";

    // Taken before Wake, so every expected deadline is counted from this reading.
    const uint64_t start = GetTickCount64();
    worker.stepsLeft = 5;
    worker.Wake();
    display->AdvanceTime(1000);
    {
        const std::lock_guard guard(worker.lock);
        ASSERT_EQ(worker.times.size(), 5u) << "the steps end with the work";
        // The woken step runs at once (the clock may have moved on by a millisecond meanwhile);
        // the others fall on the deadlines counted from it.
        EXPECT_LE(worker.times[0], start + 1);
        // The deadlines are fixed: with start at 1000, step 3 must fall at 1048, not 16 ms after
        // whenever step 2 ended.
        for (size_t i = 1; i < worker.times.size(); ++i) {
            EXPECT_EQ(worker.times[i], start + 16 * i) << "step " << i;
        }
    }
    // After the fifth step stepsLeft is 0, so HasMoreWork is false and the thread goes back to
    // sleep; here each of the five steps counts as one wake-up.
    EXPECT_TRUE(worker.IsAsleep());
    EXPECT_EQ(worker.Wakeups(), 5u);
}

// Stop must end the thread even though its step is blocked in SendMessageW to a window owned by
// the stopping thread.
TEST_F(WorkerThreadTest, StopsWhileAStepWaitsForTheWindowThread) {
    // The step sends to a window of this thread, which only the stop's waiting serves.
    struct Sender final : CThreadBasic {
        HWND target = nullptr;
        std::atomic<int> sent{0};
        std::mutex lock;
        std::condition_variable changed;
        // Set under lock just before the send, so the test knows the step has reached it.
        bool sending = false;
        ~Sender() override { Stop(); }
        void ThreadStep() override {
            {
                const std::lock_guard guard(lock);
                sending = true;
                changed.notify_all();
            }
            SendMessageW(target, WM_NULL, 0, 0);
            ++sent;
        }
        // False: each Wake gives exactly one step.
        bool HasMoreWork() override { return false; }
    } sender;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"WorkerThreadTestTarget";
    // DefWindowProcW as the procedure, so WM_NULL gets default handling and the send can return.
    RegisterClassExW(&wc);
    sender.target = CreateWindowExW(0, L"WorkerThreadTestTarget", L"", WS_POPUP, 0, 0, 10, 10,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sender.target, nullptr);
    ASSERT_TRUE(sender.Start());
    sender.Wake();
    {
        std::unique_lock guard(sender.lock);
        // Waits, at most ten seconds, until the step is at its send; stopping earlier would not
        // test the blocked case.
        ASSERT_TRUE(sender.changed.wait_for(guard, std::chrono::seconds(10),
                                            [&] { return sender.sending; }));
    }
    sender.Stop();
    // One means the send returned and the step finished instead of being abandoned.
    EXPECT_EQ(sender.sent, 1);
    // Destroyed only after Stop, so the blocked send still had a live target.
    DestroyWindow(sender.target);
}

// Read by position: when the first flag is false, there is no keyboard whatever the mode; when
// both flags are true, the keyboard is present for every mode; when only the first is true, it is
// present for mode 0 alone.
TEST(ConnectionStateTest, WhatEachRefreshShows) {
    const struct {
        DeviceRefreshResult refresh;
        ConnectionView view;
    } cases[] = {
        {{false, false, -1}, {kNoKeyboardText, false, false}},
        {{true, true, 0}, {kKeyboardPresentText, true, true}},
        {{true, true, 1}, {kKeyboardPresentText, true, true}},
        {{true, false, 1}, {kNoKeyboardText, false, false}},
        {{true, false, 2}, {kNoKeyboardText, false, false}},
        {{true, false, 0}, {kKeyboardPresentText, true, true}},
    };
    for (const auto& c : cases) {
        // The streamed fields identify which row of the table failed.
        EXPECT_EQ(DecideConnection(c.refresh), c.view)
            << c.refresh.devicePresent << c.refresh.catalogueDeviceConnected
            << c.refresh.connectionMode;
    }
}

TEST(ConnectionStateTest, TheKeyboardTypeFollowsWhatIsConnected) {
    // Builds a catalogue record of the given type and connected flag.
    const auto mode = [](int type, int connected) {
        CatalogueRecord record;
        record.deviceType = type;
        record.connected = connected;
        return record;
    };
    // The current type 201 is not connected and 102 is, so 102 is chosen.
    EXPECT_EQ(ChooseDeviceType(201, {mode(201, 0), mode(102, 1)}), 102);
    // Both are connected, so the current type 201 wins over the earlier 102.
    EXPECT_EQ(ChooseDeviceType(201, {mode(102, 1), mode(201, 1)}), 201) << "the current one stays";
    EXPECT_EQ(ChooseDeviceType(102, {mode(201, 0), mode(102, 0)}), 102) << "nothing connected";
    // Each mask maps to the tab number pinned here.
    EXPECT_EQ(FirstPageTab(0x7F), 1);
    EXPECT_EQ(FirstPageTab(0x06), 2);
    EXPECT_EQ(FirstPageTab(0x04), 3);
    EXPECT_EQ(FirstPageTab(0x40), 5);
}

}  // namespace
