// The key filter against a keyboard source fed by the test: what it passes on and what it
// carries out, the grab and the monitor thread following the table, and every way the grab
// ends handing back what was held.
#include "softkeys/hid_usb_filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "support/input_fakes.h"

namespace {

using inputfakes::FakeKeySource;
using inputfakes::FakePassThrough;
using testing::ElementsAre;

constexpr int kNode = 1;
constexpr InputEvent kSyn{EV_SYN, SYN_REPORT, 0};

InputEvent Key(int code, int value) {
    return {EV_KEY, static_cast<std::uint16_t>(code), value};
}
InputEvent Scan(int code) {
    return {EV_MSC, MSC_SCAN, 0x70000 + code};
}

// Waits for a condition that another thread brings about, five seconds at most.
bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Dispatched {
    int keyCode;
    bool pressed;
    std::size_t passedOnBefore;  // events passed on when it was carried out

    bool operator==(const Dispatched&) const = default;
};

class HidUsbFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<FakeKeySource>();
        source_ = source.get();
        filter_ = std::make_unique<HidUsbFilter>(std::move(source), sink_);
        filter_->AddCallback(this, [this](int, int keyCode, bool pressed) {
            std::lock_guard guard(lock_);
            dispatched_.push_back({keyCode, pressed, sink_->Events().size()});
            return 1;
        });
    }

    void Table(std::vector<int> keyCodes) {
        ASSERT_TRUE(filter_->SetKeyTable(BuildKeyTable(keyCodes)));
    }
    void Feed(std::function<void()> feed) {
        feed();
        ASSERT_TRUE(source_->Settle());
    }
    std::vector<std::pair<int, bool>> Carried() {
        std::lock_guard guard(lock_);
        std::vector<std::pair<int, bool>> keys;
        for (const Dispatched& d : dispatched_) {
            keys.emplace_back(d.keyCode, d.pressed);
        }
        return keys;
    }

    // The filter goes first: its monitor reports what was held to the callback as it ends.
    std::shared_ptr<FakePassThrough> sink_ = std::make_shared<FakePassThrough>();
    std::mutex lock_;
    std::vector<Dispatched> dispatched_;
    FakeKeySource* source_ = nullptr;
    std::unique_ptr<HidUsbFilter> filter_;
};

TEST_F(HidUsbFilterTest, PassesOnWhatIsNotInTheTableAndCarriesOutWhatIs) {
    Table({4});  // the A key
    Feed([&] {
        source_->Key(kNode, KEY_B, 1);
        source_->Key(kNode, KEY_A, 1);
        source_->Key(kNode, KEY_A, 2);  // its repeats go nowhere
        source_->Key(kNode, KEY_A, 0);
        source_->Key(kNode, KEY_B, 0);
        const InputEvent wheelAndLight[] = {{EV_REL, REL_WHEEL, -1}, {EV_LED, LED_CAPSL, 1}, kSyn};
        source_->Push(kNode, wheelAndLight);
    });
    EXPECT_THAT(sink_->Events(),
                ElementsAre(Scan(KEY_B), Key(KEY_B, 1), kSyn, Scan(KEY_B), Key(KEY_B, 0), kSyn,
                            InputEvent{EV_REL, REL_WHEEL, -1}, kSyn));
    EXPECT_THAT(Carried(), ElementsAre(std::pair(4, true), std::pair(4, false)));
}

TEST_F(HidUsbFilterTest, WhatWasPassedOnBeforeATableKeyArrivesFirst) {
    Table({4});
    Feed([&] {
        const InputEvent shiftThenA[] = {Key(KEY_LEFTSHIFT, 1), Key(KEY_A, 1), kSyn};
        source_->Push(kNode, shiftThenA);
    });
    EXPECT_THAT(sink_->Events(), ElementsAre(Key(KEY_LEFTSHIFT, 1), kSyn));
    std::lock_guard guard(lock_);
    EXPECT_THAT(dispatched_, ElementsAre(Dispatched{4, true, 2}));
}

TEST_F(HidUsbFilterTest, NothingIsGrabbedAndNoThreadRunsWhileTheTableIsEmpty) {
    EXPECT_TRUE(filter_->SetKeyTable(KeyTable{}));
    EXPECT_EQ(source_->Grabs(), 0);
    EXPECT_FALSE(filter_->IsMonitoring());
    Table({4});
    EXPECT_TRUE(source_->Grabbed());
    EXPECT_TRUE(filter_->IsMonitoring());
    // Codes past the 256th assignment are not reported.
    std::vector<int> many(300, 5);
    many.back() = 6;
    Table(many);
    Feed([&] { source_->Key(kNode, KEY_C, 1); });
    EXPECT_TRUE(Carried().empty());
}

TEST_F(HidUsbFilterTest, ANewTableKeepsTheGrabAndAReleaseGoesWhereItsPressWent) {
    Table({4});
    Feed([&] {
        source_->Key(kNode, KEY_A, 1);
        source_->Key(kNode, KEY_B, 1);
    });
    Table({5});  // now B is carried out and A is not
    EXPECT_EQ(source_->Grabs(), 1);
    EXPECT_EQ(source_->Releases(), 0);
    Feed([&] {
        source_->Key(kNode, KEY_A, 0);
        source_->Key(kNode, KEY_B, 0);
        source_->Key(kNode, KEY_B, 1);
    });
    EXPECT_THAT(Carried(),
                ElementsAre(std::pair(4, true), std::pair(4, false), std::pair(5, true)));
    EXPECT_TRUE(sink_->Held().empty());
    EXPECT_THAT(sink_->Events(),
                ElementsAre(Scan(KEY_B), Key(KEY_B, 1), kSyn, Scan(KEY_B), Key(KEY_B, 0), kSyn));
}

// A table key (A) and a key passed on (B) are held when the grab ends: B goes up on the
// virtual device and A is reported released, whichever way it ends.
TEST_F(HidUsbFilterTest, EveryWayTheGrabEndsReleasesWhatIsHeld) {
    struct Exit {
        const char* what;
        std::function<void()> end;
        bool grabKept;
    };
    const Exit exits[] = {
        {"an empty table", [this] { filter_->SetKeyTable(KeyTable{}); }, false},
        {"the monitor stopped", [this] { filter_->StopMonitor(); }, false},
        {"the monitor thread failed",
         [this] {
             source_->FailNextWait();
             ASSERT_TRUE(WaitUntil([this] { return !filter_->IsMonitoring(); }));
         },
         false},
        {"the keyboard unplugged", [this] { Feed([this] { source_->Unplug(kNode); }); }, true},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.what);
        SetUp();
        Table({4});
        Feed([&] {
            source_->Key(kNode, KEY_A, 1);
            source_->Key(kNode, KEY_B, 1);
        });
        ASSERT_EQ(sink_->Held(), (std::set<int>{KEY_B}));
        exit.end();
        EXPECT_TRUE(sink_->Held().empty());
        EXPECT_EQ(Carried().back(), std::pair(4, false));
        EXPECT_EQ(source_->Grabbed(), exit.grabKept);
        if (!exit.grabKept) {
            EXPECT_EQ(source_->Releases(), 1);
            // The monitor ended with the grab; a later table grabs again.
            EXPECT_FALSE(filter_->IsMonitoring());
            Table({4});
            EXPECT_TRUE(source_->Grabbed());
        }
        filter_.reset();
        sink_ = std::make_shared<FakePassThrough>();
        std::lock_guard guard(lock_);
        dispatched_.clear();
    }
}

TEST_F(HidUsbFilterTest, ShuttingDownHandsTheKeyboardBack) {
    Table({4});
    Feed([&] { source_->Key(kNode, KEY_B, 1); });
    FakeKeySource* source = source_;
    filter_->ShutdownFilter();
    EXPECT_FALSE(source->Grabbed());
    EXPECT_TRUE(sink_->Held().empty());
    EXPECT_FALSE(filter_->IsMonitoring());
}

TEST_F(HidUsbFilterTest, TheDesktopsLightsReachTheGrabbedKeyboards) {
    Table({4});
    sink_->SetLights({{EV_LED, LED_CAPSL, 1}});
    Feed([&] { source_->LightsChanged(); });
    EXPECT_THAT(source_->Written(), ElementsAre(InputEvent{EV_LED, LED_CAPSL, 1}, kSyn));
}

TEST_F(HidUsbFilterTest, AFrameCutByLostEventsIsDropped) {
    Table({4});
    Feed([&] {
        const InputEvent cut[] = {Key(KEY_C, 1), {EV_SYN, SYN_DROPPED, 0}, Key(KEY_D, 1), kSyn};
        source_->Push(kNode, cut);
        source_->Key(kNode, KEY_E, 1);
    });
    EXPECT_THAT(sink_->Events(), ElementsAre(Scan(KEY_E), Key(KEY_E, 1), kSyn));
}

TEST_F(HidUsbFilterTest, AKeyboardThatCannotBeWatchedLeavesTheTableUnarmed) {
    source_->SetGrabWorks(false);
    EXPECT_FALSE(filter_->SetKeyTable(BuildKeyTable(std::vector<int>{4})));
    EXPECT_FALSE(filter_->IsMonitoring());
    EXPECT_FALSE(source_->Grabbed());
}

}  // namespace
