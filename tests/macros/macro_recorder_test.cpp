// The macro recorder on the headless display: keys typed while the hook is installed reach
// the recorder and no window, with the codes, names and delays the macro page stores; single
// keys captured through raw input; and key names under two layouts.
#include "macros/macro_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lumoui/win/headless/headless_backend.h"
#include "macros/macro_limits.h"
#include "macros/macro_recording.h"
#include "os/keyboard_hook.h"
#include "os/xkb_keyboard_layout.h"
#include "win/window_test_support.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using wintest::TestWindow;
using wintest::WindowSpec;

// One key event for the headless display: the virtual key, the scan code, the extended flag, and
// whether the key goes down or up.
struct KeyStroke {
    UINT vk;
    UINT scanCode;
    bool extended;
    bool down;
};

// In the expected events the second field is the released flag, the same one the window procedure
// reads as event->released.
RecordedKeyEvent Pressed(int code, const wchar_t* name) {
    return {kKeyboardEventKind, false, code, name};
}
RecordedKeyEvent Released(int code, const wchar_t* name) {
    return {kKeyboardEventKind, true, code, name};
}

class MacroRecorderTest : public wintest::WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        // The US layout fixes the key names the cases expect.
        layout_ = XkbKeyboardLayout::Load("us");
        ASSERT_NE(layout_, nullptr);
        // The recorder's clock reads GetTickCount64, which the delay test moves forward with
        // Advance.
        recorder_ = std::make_unique<MacroRecorder>(
            *layout_, [] { return std::chrono::milliseconds(GetTickCount64()); });
        // The main window records what the hook sends it and swallows every key.
        main_ = std::make_unique<TestWindow>(
            WindowSpec{},
            [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                // Keys are handled only while the recorder is in kRecording. Each event is added
                // with the time taken since the previous take, and the recording turns that time
                // into the delay of the event before it.
                if (message == kKeyHookMessage && recorder_->Mode() == MacroRecorder::kRecording) {
                    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
                    // OnHookKey gives nothing for auto-repeated presses and for the media keys the
                    // cases leave out. Those keys then add no event, and TakeElapsedMs is not
                    // called, so their time still counts toward the next event.
                    if (auto event = recorder_->OnHookKey(wParam, key)) {
                        recording_.Add(event->released ? kMacroKeyRelease : kMacroKeyPress,
                                       event->code, event->name, recorder_->TakeElapsedMs());
                        recorded_.push_back(*event);
                    }
                    return 1;
                }
                // Raw input is parsed but not consumed: falling through to std::nullopt leaves the
                // message to default handling.
                if (message == WM_INPUT) {
                    if (auto event = ParseRawInput(lParam, *layout_)) {
                        captured_.push_back(*event);
                    }
                }
                return std::nullopt;
            });
        // Another window has the keyboard focus, as another program would.
        other_ = std::make_unique<TestWindow>(WindowSpec{CRect(400, 100, 600, 250)});
        // With the focus elsewhere, any key that reaches other_ shows it was not swallowed.
        SetFocus(*other_);
    }
    void TearDown() override {
        // The hook and the raw capture end before the windows they deliver to are destroyed.
        hook_.RemoveKeyHook();
        EndRawCapture();
        main_.reset();
        other_.reset();
        WindowSystemTest::TearDown();
    }

    void StartRecording() {
        // The mode is set before the hook goes in, so the first hooked key already passes the
        // kRecording check.
        recorder_->SetMode(MacroRecorder::kRecording);
        ASSERT_TRUE(hook_.SubscribeKeyHook(*main_));
        ASSERT_TRUE(hook_.InstallKeyHook());
    }
    void Type(const std::vector<KeyStroke>& strokes) {
        for (const KeyStroke& s : strokes) {
            if (s.down) {
                display->KeyDown(s.vk, s.scanCode, s.extended);
            } else {
                display->KeyUp(s.vk, s.scanCode, s.extended);
            }
        }
        // A single pump after all the strokes delivers their messages together.
        Pump();
    }

    std::unique_ptr<XkbKeyboardLayout> layout_;
    std::unique_ptr<MacroRecorder> recorder_;
    // Delays are recorded as they happen, with no fixed delay, as the delay test needs.
    MacroRecording recording_{kDelayRecorded, 0};
    std::vector<RecordedKeyEvent> recorded_;
    std::vector<RecordedKeyEvent> captured_;
    std::unique_ptr<TestWindow> main_;
    std::unique_ptr<TestWindow> other_;
    KeyHook hook_;
};

TEST_F(MacroRecorderTest, RecordsEachKeyWithItsCodeAndName) {
    struct Case {
        const char* what;
        std::vector<KeyStroke> strokes;
        std::vector<RecordedKeyEvent> recorded;
    };
    // Side-neutral Shift records as left Shift, 160. The extended flag tells Home (36) from
    // numeric pad 7 without Num Lock (103), and numeric pad Enter (108) from Enter. Three held
    // downs give one press. Volume, play/pause and browser back record nothing, but browser home
    // is recorded.
    const Case cases[] = {
        {"left Shift",
         {{VK_LSHIFT, 0x2A, false, true}, {VK_LSHIFT, 0x2A, false, false}},
         {Pressed(160, L"Shift"), Released(160, L"Shift")}},
        {"Shift without its side", {{VK_SHIFT, 0x2A, false, true}}, {Pressed(160, L"Shift")}},
        {"right Ctrl",
         {{VK_RCONTROL, 0x1D, true, true}, {VK_RCONTROL, 0x1D, true, false}},
         {Pressed(163, L"RCtrl"), Released(163, L"RCtrl")}},
        {"numeric pad 7 without Num Lock",
         {{VK_HOME, 0x47, false, true}, {VK_HOME, 0x47, false, false}},
         {Pressed(103, L"Num 7"), Released(103, L"Num 7")}},
        {"the Home key", {{VK_HOME, 0x47, true, true}}, {Pressed(36, L"Home")}},
        {"numeric pad Enter", {{VK_RETURN, 0x1C, true, true}}, {Pressed(108, L"Num Enter")}},
        {"a letter held down",
         {{'A', 0x1E, false, true},
          {'A', 0x1E, false, true},
          {'A', 0x1E, false, true},
          {'A', 0x1E, false, false}},
         {Pressed('A', L"A"), Released('A', L"A")}},
        {"volume, track and browser keys",
         {{VK_VOLUME_UP, 0x30, true, true},
          {VK_VOLUME_UP, 0x30, true, false},
          {VK_MEDIA_PLAY_PAUSE, 0x22, true, true},
          {VK_BROWSER_BACK, 0x6A, true, true}},
         {}},
        {"the browser's home key is recorded",
         {{VK_BROWSER_HOME, 0x32, true, true}},
         {Pressed(172, L"Web-Home")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorded_.clear();
        other_->Clear();
        StartRecording();
        Type(c.strokes);
        EXPECT_EQ(recorded_, c.recorded);
        // Nothing reached the window with the focus.
        EXPECT_EQ(other_->CountInput(), 0);
        // Each case ends with the hook removed, the recorder idle and every key released, so no
        // held key or mode carries into the next case.
        hook_.RemoveKeyHook();
        recorder_->SetMode(MacroRecorder::kIdle);
        for (const KeyStroke& s : c.strokes) {
            display->KeyUp(s.vk, s.scanCode, s.extended);  // nothing stays held
        }
        Pump();
    }
    // Without the hook the keys go where they always go.
    other_->Clear();
    recorded_.clear();
    Type({{'B', 0x30, false, true}, {'B', 0x30, false, false}});
    EXPECT_EQ(other_->Count(WM_KEYDOWN), 1);
    EXPECT_THAT(recorded_, IsEmpty());
}

// The pause before an event is the delay of the event before it: none before the first event,
// at most 31 seconds.
TEST_F(MacroRecorderTest, DelaysFollowThePausesUpToThirtyOneSeconds) {
    StartRecording();
    // This first pause has no earlier event to take it, so it is not kept. The 40000 ms pause is
    // held to kMaxMacroDelayMs on the A press, 250 ms goes to the A release, and the last event,
    // B, gets 0.
    Advance(1000);
    Type({{'A', 0x1E, false, true}});
    Advance(40000);
    Type({{'A', 0x1E, false, false}});
    Advance(250);
    Type({{'B', 0x30, false, true}});
    std::vector<int> delays;
    for (const MacroEvent& event : recording_.Events()) {
        delays.push_back(event.delay_time);
    }
    EXPECT_THAT(delays, ElementsAre(kMaxMacroDelayMs, 250, 0));
}

TEST_F(MacroRecorderTest, RawInputCapturesSingleKeysUntilTheCaptureEnds) {
    // Raw input is registered to main_, and no hook is installed.
    ASSERT_TRUE(RegisterRawCapture(*main_));
    Type({{'B', 0x30, false, true}, {'B', 0x30, false, false}, {VK_VOLUME_UP, 0x30, true, true}});
    // Unlike the hook path, raw capture keeps volume up, with an empty name.
    EXPECT_THAT(captured_,
                ElementsAre(Pressed('B', L"B"), Released('B', L"B"), Pressed(VK_VOLUME_UP, L"")));
    // The keys went on to the focus window too: raw input only listens.
    EXPECT_EQ(other_->Count(WM_KEYDOWN), 2);
    EndRawCapture();
    captured_.clear();
    Type({{'C', 0x2E, false, true}});
    EXPECT_THAT(captured_, IsEmpty());
}

TEST(NameKeyTest, NamesFollowTheLayoutExceptTheProgramsOwn) {
    const auto us = XkbKeyboardLayout::Load("us");
    // Both layouts must load; the French cases show names following the layout, with 0xBC named
    // ",".
    const auto fr = XkbKeyboardLayout::Load("fr");
    ASSERT_TRUE(us && fr);
    struct Case {
        const XkbKeyboardLayout& layout;
        int virtualKey;
        bool mediaNames;
        NamedKey named;
    };
    // The side-neutral 17 and 18 come back as the left-side codes 162 and 164. With mediaNames
    // false, 179 gets an empty name while 165 keeps "RAlt".
    const Case cases[] = {
        {*us, 'A', true, {'A', L"A"}},
        {*us, 0xBA, true, {0xBA, L";"}},  // the US ; key
        {*fr, 'M', true, {'M', L"M"}},
        {*fr, 0xBC, true, {0xBC, L","}},  // ',' where the US M is
        {*us, 0x74, true, {0x74, L"F5"}},
        {*us, 0x7B, true, {0x7B, L"F12"}},
        {*us, 0x20, true, {0x20, L"Space"}},
        {*us, 0x22, true, {0x22, L"Page Down"}},
        {*us, 0x2D, true, {0x2D, L"Insert"}},
        {*us, 0x0D, true, {0x0D, L"Enter"}},
        {*us, 0x67, true, {0x67, L"Num 7"}},
        {*us, 0x6F, true, {0x6F, L"Num /"}},
        {*us, 17, true, {162, L"Ctrl"}},
        {*us, 18, true, {164, L"Alt"}},
        {*us, 44, true, {44, L"Print Screen"}},
        {*us, 179, true, {179, L"Play/Pause"}},
        {*us, 179, false, {179, L""}},
        {*us, 165, false, {165, L"RAlt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        EXPECT_EQ(NameKey(c.virtualKey, c.layout, c.mediaNames), c.named);
    }
}

}  // namespace
