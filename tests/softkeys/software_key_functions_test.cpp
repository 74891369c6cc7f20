// The key functions carried out on the computer, from a key of the grabbed keyboard to what
// the system sees through the virtual device, and macros played on virtual time with presses
// and releases arriving while they play.
#include "softkeys/software_key_functions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "keys/key_function_plan.h"
#include "macros/macro.h"
#include "macros/macro_limits.h"
#include "storage/database_files.h"
#include "support/input_fakes.h"
#include "win/window_test_support.h"

namespace {

using inputfakes::FakeKeySource;
using inputfakes::FakePassThrough;
using inputfakes::FakeVirtualSink;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kNode = 3;

// Virtual time that runs an action once the n-th wait is over: a key pressed or released
// while a macro plays.
class ScriptedSleeper : public Sleeper {
public:
    void Sleep(std::chrono::milliseconds duration) override {
        std::function<void()> action;
        {
            std::lock_guard guard(lock_);
            waits_.push_back(duration);
            now_ += duration;
            if (const auto it = actions_.find(waits_.size()); it != actions_.end()) {
                action = it->second;
            }
        }
        if (action) {
            action();
        }
    }
    std::chrono::nanoseconds Now() const override {
        std::lock_guard guard(lock_);
        return now_;
    }
    void After(std::size_t wait, std::function<void()> action) {
        std::lock_guard guard(lock_);
        actions_[wait] = std::move(action);
    }
    std::vector<std::chrono::milliseconds> Waits() const {
        std::lock_guard guard(lock_);
        return waits_;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::chrono::milliseconds> waits_;
    std::chrono::nanoseconds now_{0};
    std::map<std::size_t, std::function<void()>> actions_;
};

KeyAssignment Assign(int keyCode, int type, int value) {
    KeyAssignment assignment;
    assignment.profile = 1;
    assignment.key_code = keyCode;
    assignment.macro_type = type;
    assignment.macro_value = value;
    return assignment;
}

MacroEvent Step(int type, int virtualKey, int delay) {
    MacroEvent event;
    event.type = type;
    event.value = virtualKey;
    event.delay_time = delay;
    return event;
}

class SoftwareKeyFunctionsTest : public DeviceDatabaseTest {
protected:
    void SetUp() override {
        DeviceDatabaseTest::SetUp();
        auto source = std::make_unique<FakeKeySource>();
        source_ = source.get();
        filter_ = std::make_unique<HidUsbFilter>(std::move(source), passThrough_);
        functions_ = std::make_unique<SoftwareKeyFunctions>(device_, *filter_, sleeper_);
        functions_->SetMacroQueuedHandler([this] { ++queuedSignals_; });
    }

    // Presses or releases a key of the grabbed keyboard and waits until it was handled.
    void Key(int linuxKey, int value) {
        source_->Key(kNode, linuxKey, value);
        ASSERT_TRUE(source_->Settle());
    }

    // A macro of events pressing and releasing the A key and the B key, 10 ms apart.
    int AddMacro(int loopType, int playTimes) {
        MacroRecord record;
        record.name = L"Macro 1";
        record.play_times = playTimes;
        record.delay_type = 1;
        record.loop_type = loopType;
        const int id = db_.ImportMacro(record);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(SaveMacroEvents(db_, id,
                                    std::vector<MacroEvent>{Step(2, 'A', 10), Step(3, 'A', 10),
                                                            Step(2, 'B', 10), Step(3, 'B', 10)}));
        return id;
    }
    // The keys pressed through the virtual device, in order.
    std::vector<int> Presses() const {
        std::vector<int> presses;
        for (const InputEvent& e : sink_->KeyEvents()) {
            if (e.value == 1) {
                presses.push_back(e.code);
            }
        }
        return presses;
    }
    // Plays the queued macro; the number of its events played (each waits once after it).
    std::size_t Play() {
        sink_->ClearReports();
        const std::size_t before = sleeper_->Waits().size();
        EXPECT_TRUE(functions_->PlayQueuedMacro(db_));
        EXPECT_THAT(sink_->Held(), IsEmpty());
        return sleeper_->Waits().size() - before;
    }

    std::shared_ptr<FakeVirtualSink> sink_ = std::make_shared<FakeVirtualSink>();
    std::shared_ptr<ScriptedSleeper> sleeper_ = std::make_shared<ScriptedSleeper>();
    VHidev device_{sink_, sleeper_};
    std::shared_ptr<FakePassThrough> passThrough_ = std::make_shared<FakePassThrough>();
    std::atomic<int> queuedSignals_{0};
    FakeKeySource* source_ = nullptr;
    std::unique_ptr<HidUsbFilter> filter_;
    std::unique_ptr<SoftwareKeyFunctions> functions_;
};

InputEvent Down(int key) {
    return {EV_KEY, static_cast<std::uint16_t>(key), 1};
}
InputEvent Up(int key) {
    return {EV_KEY, static_cast<std::uint16_t>(key), 0};
}

// The virtual device is made once: a remapped key held down stays down while other keys come
// and go, and a key of the keyboard that is not in the table passes on untouched.
TEST_F(SoftwareKeyFunctionsTest, KeysHeldThroughTheirFunctionsStayDownAcrossEvents) {
    const KeyAssignment assignments[] = {
        Assign(4, kKeyFunctionType, 5),       // A types B
        Assign(6, kKeyFunctionType, 7),       // C types D
        Assign(8, kMouseFunctionType, 3),     // E holds the right button
        Assign(9, kKeyFunctionType, 238),     // F is play/pause
        Assign(10, kDisabledFunctionType, 1)  // G does nothing
    };
    ASSERT_TRUE(functions_->ApplySoftwareKeys(assignments));
    Key(KEY_A, 1);
    EXPECT_EQ(sink_->Held(), (std::set<int>{KEY_B}));
    Key(KEY_C, 1);
    Key(KEY_E, 1);
    Key(KEY_F, 1);
    Key(KEY_G, 1);
    Key(KEY_H, 1);
    EXPECT_EQ(sink_->Held(), (std::set<int>{KEY_B, KEY_D, BTN_RIGHT, KEY_PLAYPAUSE}));
    EXPECT_EQ(passThrough_->Held(), (std::set<int>{KEY_H}));
    Key(KEY_C, 0);
    Key(KEY_F, 0);
    EXPECT_EQ(sink_->Held(), (std::set<int>{KEY_B, BTN_RIGHT}));
    Key(KEY_A, 0);
    Key(KEY_E, 0);
    EXPECT_THAT(sink_->Held(), IsEmpty());
    EXPECT_EQ(sink_->Creations(), 1);
}

TEST_F(SoftwareKeyFunctionsTest, AWindowsFunctionPlaysItsKeysOnThePress) {
    const KeyAssignment assignments[] = {Assign(4, kShortcutFunctionType, 8)};  // Win + L
    ASSERT_TRUE(functions_->ApplySoftwareKeys(assignments));
    sink_->ClearReports();
    Key(KEY_A, 1);
    Key(KEY_A, 0);
    EXPECT_THAT(sink_->KeyEvents(),
                ElementsAre(Down(KEY_LEFTMETA), Down(KEY_L), Up(KEY_L), Up(KEY_LEFTMETA)));
}

TEST_F(SoftwareKeyFunctionsTest, FunctionsWithATextGoToTheMainWindowOnThePress) {
    ASSERT_NE(LumoUI::UseHeadlessBackend(), nullptr);
    wintest::TestWindow::RegisterClasses();
    wintest::TestWindow window;
    functions_->SetMainWindow(window);
    const KeyAssignment assignments[] = {Assign(4, kProgramFunctionType, 41),
                                         Assign(5, kTypeTextFunctionType, 42),
                                         Assign(6, kSwitchProfileFunctionType, 43)};
    ASSERT_TRUE(functions_->ApplySoftwareKeys(assignments));
    for (int key : {KEY_A, KEY_B, KEY_C}) {
        Key(key, 1);
        Key(key, 0);
    }
    LumoUI::HeadlessBackend::Pump();
    std::vector<LPARAM> ids;
    for (const wintest::Received& r : window.Of(kKeyFunctionMessage)) {
        ids.push_back(r.lParam);
    }
    EXPECT_THAT(ids, ElementsAre(41, 42, 43));
    EXPECT_THAT(sink_->KeyEvents(), IsEmpty());
}

TEST_F(SoftwareKeyFunctionsTest, ApplyingTheKeysReleasesWhatTheDeviceHeld) {
    db_.SaveKeyAssignment(Assign(4, kKeyFunctionType, 5));
    db_.SaveKeyAssignment(Assign(6, kMouseFunctionType, 1));
    ASSERT_TRUE(functions_->ApplySoftwareKeys(db_, 1, 0));
    Key(KEY_A, 1);
    Key(KEY_C, 1);
    ASSERT_EQ(sink_->Held(), (std::set<int>{KEY_B, BTN_LEFT}));
    ASSERT_TRUE(functions_->ApplySoftwareKeys(db_, 1, 0));
    EXPECT_THAT(sink_->Held(), IsEmpty());
    EXPECT_EQ(source_->Grabs(), 1);
}

TEST_F(SoftwareKeyFunctionsTest, LeavingReleasesEverythingAndHandsTheKeyboardBack) {
    const KeyAssignment assignments[] = {Assign(4, kKeyFunctionType, 5)};
    ASSERT_TRUE(functions_->ApplySoftwareKeys(assignments));
    Key(KEY_A, 1);
    Key(KEY_H, 1);
    functions_->ReleaseAndStop();
    EXPECT_THAT(sink_->Held(), IsEmpty());
    EXPECT_THAT(passThrough_->Held(), IsEmpty());
    EXPECT_FALSE(source_->Grabbed());
    EXPECT_FALSE(filter_->IsMonitoring());
}

TEST_F(SoftwareKeyFunctionsTest, AMacroWithARepeatCountPlaysItThatOften) {
    const int id = AddMacro(0, 3);
    const std::vector<MacroEvent> noDelays = {Step(2, 'A', 0), Step(3, 'A', 0)};
    ASSERT_TRUE(SaveMacroEvents(db_, id, noDelays));
    const KeyAssignment assignments[] = {Assign(30, kMacroFunctionType, id)};
    ASSERT_TRUE(functions_->ApplySoftwareKeys(assignments));
    Key(KEY_1, 1);
    Key(KEY_1, 0);
    EXPECT_EQ(queuedSignals_.load(), 1);
    EXPECT_EQ(Play(), 6u);
    EXPECT_THAT(Presses(), ElementsAre(KEY_A, KEY_A, KEY_A));
    // Events without a delay are 5 ms apart.
    EXPECT_EQ(sleeper_->Waits(),
              std::vector<std::chrono::milliseconds>(6, std::chrono::milliseconds(5)));
    EXPECT_FALSE(functions_->HasQueuedMacro());
    EXPECT_FALSE(functions_->PlayQueuedMacro(db_));
}

// The key of a looping macro is pressed again, or released, right after the n-th event: the
// macro stops after that event, whatever pass it is in, and lets go of everything.
TEST_F(SoftwareKeyFunctionsTest, LoopingMacrosStopAfterTheEventInProgress) {
    struct Case {
        const char* what;
        int loopType;
        std::size_t stopAfter;
        bool pressStops;
    };
    const Case cases[] = {
        {"until pressed again: the next press", kLoopUntilPressedAgain, 6, true},
        {"while held: the release", kLoopWhileHeld, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = AddMacro(c.loopType, 1);
        const KeyAssignment assignments[] = {Assign(30, kMacroFunctionType, id)};
        ASSERT_TRUE(functions_->ApplySoftwareKeys(assignments));
        Key(KEY_1, 1);
        if (c.pressStops) {
            Key(KEY_1, 0);
        }
        sleeper_->After(sleeper_->Waits().size() + c.stopAfter, [&] {
            EXPECT_EQ(functions_->MacroMode(), c.loopType);
            if (c.pressStops) {
                functions_->OnKeyEvent(30, true);
                functions_->OnKeyEvent(30, false);
            } else {
                functions_->OnKeyEvent(30, false);
            }
        });
        EXPECT_EQ(Play(), c.stopAfter);
        const std::vector<int> presses = {KEY_A, KEY_B, KEY_A, KEY_B};
        EXPECT_EQ(Presses(),
                  std::vector<int>(presses.begin(), presses.begin() + (c.stopAfter + 1) / 2));
        EXPECT_EQ(functions_->MacroMode(), 0);
        // The press that stopped it started nothing new.
        EXPECT_FALSE(functions_->HasQueuedMacro());
    }
}

// A key tapped before the worker came to its macro still stops a macro that plays while the
// key is held: after its first event.
TEST_F(SoftwareKeyFunctionsTest, ATapBeforeTheMacroStartsStopsItAfterOneEvent) {
    const int id = AddMacro(kLoopWhileHeld, 1);
    const KeyAssignment assignments[] = {Assign(30, kMacroFunctionType, id),
                                         Assign(31, kMacroFunctionType, id)};
    ASSERT_TRUE(functions_->ApplySoftwareKeys(assignments));
    Key(KEY_1, 1);
    Key(KEY_2, 1);  // only one macro at a time
    Key(KEY_2, 0);
    Key(KEY_1, 0);
    EXPECT_EQ(queuedSignals_.load(), 1);
    EXPECT_EQ(Play(), 1u);
    EXPECT_THAT(Presses(), ElementsAre(KEY_A));
    EXPECT_FALSE(functions_->PlayQueuedMacro(db_));
}

TEST_F(SoftwareKeyFunctionsTest, AMacroThatIsGoneIsDroppedFromTheQueue) {
    const KeyAssignment assignments[] = {Assign(30, kMacroFunctionType, 999)};
    ASSERT_TRUE(functions_->ApplySoftwareKeys(assignments));
    Key(KEY_1, 1);
    EXPECT_EQ(Play(), 0u);
    EXPECT_THAT(Presses(), IsEmpty());
    EXPECT_FALSE(functions_->HasQueuedMacro());
}

}  // namespace
