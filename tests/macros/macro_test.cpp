// Macros through the database, the delay rules of recording, and the plan of playing one.
#include "macros/macro.h"

#include <gtest/gtest.h>

#include <vector>

#include "macros/macro_limits.h"
#include "macros/macro_playback.h"
#include "macros/macro_recording.h"
#include "storage/database_files.h"

namespace {

// Builds an event with only the type, virtual key, delay and name set; the name defaults to "A".
MacroEvent Event(int type, int virtualKey, int delay, const wchar_t* name = L"A") {
    MacroEvent event;
    event.type = type;
    event.value = virtualKey;
    event.delay_time = delay;
    event.desc = name;
    return event;
}

std::vector<int> Delays(const std::vector<MacroEvent>& events) {
    std::vector<int> delays;
    for (const MacroEvent& event : events) {
        delays.push_back(event.delay_time);
    }
    return delays;
}

using MacroStorageTest = DeviceDatabaseTest;

TEST_F(MacroStorageTest, EventsRoundTripInListOrderWithDelaysInRange) {
    const int id = db_.InsertMacro(L"Macro 1");
    ASSERT_GT(id, 0);
    // Indexes and macro ids as a caller left them; the list order is what counts.
    std::vector<MacroEvent> events = {Event(2, 65, 300, L"A"), Event(3, 65, 40000, L"A"),
                                      Event(2, 160, -5, L"Shift"), Event(3, 160, 0, L"Shift")};
    // The stale record_index 7 and macro_id 99 are overwritten on save: each event gets the
    // macro's id and its position in the list.
    events[0].record_index = 7;
    events[2].macro_id = 99;
    ASSERT_TRUE(SaveMacroEvents(db_, id, events));

    Macro macro;
    ASSERT_TRUE(LoadMacro(db_, id, macro));
    EXPECT_EQ(macro.record.name, L"Macro 1");
    ASSERT_EQ(macro.events.size(), 4u);
    for (size_t i = 0; i < macro.events.size(); ++i) {
        EXPECT_EQ(macro.events[i].macro_id, id);
        EXPECT_EQ(macro.events[i].record_index, static_cast<int>(i));
        EXPECT_EQ(macro.events[i].value, events[i].value);
        EXPECT_EQ(macro.events[i].desc, events[i].desc);
    }
    // Delays are held between 0 and kMaxMacroDelayMs, so 40000 becomes the maximum and -5 becomes
    // 0.
    EXPECT_EQ(Delays(macro.events), (std::vector<int>{300, kMaxMacroDelayMs, 0, 0}));

    // Saving again replaces the events whole.
    ASSERT_TRUE(SaveMacroEvents(db_, id, std::vector<MacroEvent>{Event(2, 66, 10, L"B")}));
    ASSERT_TRUE(LoadMacro(db_, id, macro));
    ASSERT_EQ(macro.events.size(), 1u);
    EXPECT_EQ(macro.events[0].value, 66);

    Macro untouched = macro;
    // Loading a missing id returns false and leaves the output macro as it was.
    EXPECT_FALSE(LoadMacro(db_, id + 1, untouched));
    EXPECT_EQ(untouched, macro);
}

TEST_F(MacroStorageTest, FailedSaveKeepsTheEventsStoredBefore) {
    const int id = db_.InsertMacro(L"Macro 1");
    ASSERT_TRUE(
        SaveMacroEvents(db_, id, std::vector<MacroEvent>{Event(2, 65, 5), Event(3, 65, 5)}));
    {
        // The file refuses one event of the next save.
        SQLiteDB side;
        ASSERT_TRUE(side.Open(File(), SQLiteDB::kOpenReadWrite));
        ASSERT_EQ(side.Execute("CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                               "WHEN NEW.value = 999 BEGIN SELECT RAISE(ABORT, 'no'); END"),
                  sqlite_result::kOk);
    }
    // The trigger refuses the second of three events. The save fails as a whole, the two events
    // stored earlier remain, and the file passes its integrity check.
    EXPECT_FALSE(SaveMacroEvents(
        db_, id, std::vector<MacroEvent>{Event(2, 66, 5), Event(2, 999, 5), Event(3, 66, 5)}));

    Macro macro;
    ASSERT_TRUE(LoadMacro(db_, id, macro));
    ASSERT_EQ(macro.events.size(), 2u);
    EXPECT_EQ(macro.events[0].value, 65);
    EXPECT_EQ(IntegrityCheck(File()), "ok");
}

// Each delay belongs to the event before the pause.
TEST(MacroRecordingTest, DelayRules) {
    const std::vector<MacroEvent> stored = {Event(2, 65, 0), Event(3, 65, 0)};
    struct Case {
        int delayType;
        int fixedDelay;
        std::vector<int> delays;
    } cases[] = {
        // The first new event leaves the last stored event's delay alone; 40 s is held to 31.
        {kDelayRecorded, 10, {0, 0, 120, 31000, 0}},
        // A fixed delay goes to every event before a new one, the last stored one included.
        {kDelayFixed, 50, {0, 50, 50, 50, 0}},
        {kDelayFixed, 0, {0, 0, 0, 0, 0}},
        {kDelayNone, 50, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // There are two stored events, then three new ones whose elapsed times 0, 120 and 40000
        // each set the delay of the event before. With recorded delays, B down gets 120, B up gets
        // 40000 held to 31000, and C gets 0.
        MacroRecording recording(c.delayType, c.fixedDelay, stored);
        recording.Add(kMacroKeyPress, 66, L"B", 0);
        recording.Add(kMacroKeyRelease, 66, L"B", 120);
        recording.Add(kMacroKeyPress, 67, L"C", 40000);
        EXPECT_EQ(Delays(recording.Events()), c.delays) << "delay type " << c.delayType;
        // New events are indexed after the stored ones.
        EXPECT_EQ(recording.Events()[3].record_index, 3);
        EXPECT_EQ(recording.Events()[4].type, kMacroKeyPress);
        EXPECT_EQ(recording.Events()[4].desc, L"C");
    }
}

TEST(MacroPlaybackTest, PassesByLoopType) {
    const std::vector<MacroEvent> events = {Event(2, 65, 0)};
    struct Case {
        int loopType;
        int playTimes;
        int passes;
    } cases[] = {{kLoopPlayTimes, 3, 3},
                 {kLoopPlayTimes, 0, 0},
                 {kLoopPlayTimes, -4, 0},
                 {kLoopWhileHeld, 3, kPlayUntilStopped},
                 {kLoopUntilPressedAgain, 1, kPlayUntilStopped},
                 {8, 2, 2}};
    // kLoopPlayTimes plays play_times passes, and a negative count gives 0. The while-held and
    // pressed-again types play until stopped, whatever play_times is. The unknown type 8 also uses
    // play_times and is passed through as the plan's loopType.
    for (const Case& c : cases) {
        MacroRecord macro;
        macro.loop_type = c.loopType;
        macro.play_times = c.playTimes;
        const MacroPlaybackPlan plan = PlanMacroPlayback(macro, events);
        EXPECT_EQ(plan.passes, c.passes) << c.loopType << " " << c.playTimes;
        EXPECT_EQ(plan.loopType, c.loopType);
    }
    // Repeating an empty list would only spin.
    MacroRecord held;
    held.loop_type = kLoopWhileHeld;
    EXPECT_EQ(PlanMacroPlayback(held, {}).passes, 0);
}

TEST(MacroPlaybackTest, StepsOfOnePass) {
    const std::vector<MacroEvent> events = {
        Event(2, 65, 0),       // A down
        Event(3, 65, 300),     // A up
        Event(2, 179, 20),     // play/pause, code 238
        Event(3, 179, 40000),  // its release sends no usage
        Event(2, 7, 10),       // no key code: only the pause
        Event(1, 160, 10),     // any type but a press releases
    };
    // Virtual key 65 maps to keyboard-page code 4 and 160 maps to 225, while 179 maps to
    // consumer-page 0xCD for both press and release. The first event's stored delay of 0 comes out
    // as 5, 40000 is held to 31000, and key 7 maps to no page, so its step only waits.
    const std::vector<MacroStep> expected = {
        {{InputPage::kKeyboard, 4, true}, 5},     {{InputPage::kKeyboard, 4, false}, 300},
        {{InputPage::kConsumer, 0xCD, true}, 20}, {{InputPage::kConsumer, 0xCD, false}, 31000},
        {{InputPage::kNone, 0, false}, 10},       {{InputPage::kKeyboard, 225, false}, 10},
    };
    EXPECT_EQ(MacroPassSteps(events), expected);
}

using MacroPlaybackStorageTest = DeviceDatabaseTest;

TEST_F(MacroPlaybackStorageTest, PlansAStoredMacroAndNothingForAMissingOne) {
    // The record fields are passed in directly, and the plan's 3 passes match play_times, over the
    // 2 stored events.
    const int id =
        db_.ImportMacro({.play_times = 3, .delay_type = 1, .loop_type = 0, .name = L"Macro 1"});
    ASSERT_TRUE(
        SaveMacroEvents(db_, id, std::vector<MacroEvent>{Event(2, 65, 0), Event(3, 65, 0)}));
    MacroPlaybackPlan plan;
    ASSERT_TRUE(PlanMacroPlayback(db_, id, plan));
    EXPECT_EQ(plan.passes, 3);
    EXPECT_EQ(plan.pass.size(), 2u);
    // Planning for a missing macro id returns false.
    EXPECT_FALSE(PlanMacroPlayback(db_, id + 1, plan));
}

}  // namespace
