// The macro recorder's keyboard on a private Xvfb server: while recording, keys typed with
// XTest into another client's window reach the recorder and not that client; afterwards they
// reach it again. Single keys come as raw input (XInput2) whichever client has the focus.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "macros/macro_recorder.h"
#include "os/keyboard_hook.h"
#include "os/xkb_keyboard_layout.h"
#include "support/temp_folder.h"
#include "win/window_test_support.h"

// Xlib's macros (None, Bool, Status) would break the test framework's headers: they come last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include "lumoui/win/x11/x11_backend.h"
#include "x11/message_pump.h"
#include "x11/xvfb_server.h"

using namespace LumoUI;
using wintest::TestWindow;
using wintest::WindowSpec;
using x11test::PumpUntil;

namespace {

class KeyHookX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<x11test::XvfbServer>();
        if (!server_->Running()) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        environment_.Set("DISPLAY", server_->Display());
        TestWindow::RegisterClasses();
        std::unique_ptr<X11Backend> backend = X11Backend::Open();
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(SetWindowBackend(std::move(backend)));
        layout_ = XkbKeyboardLayout::Load("us");
        ASSERT_NE(layout_, nullptr);
        recorder_ = std::make_unique<MacroRecorder>(*layout_);
        main_ = std::make_unique<TestWindow>(
            WindowSpec{CRect(50, 50, 250, 200)},
            [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                if (message == kKeyHookMessage) {
                    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
                    if (auto event = recorder_->OnHookKey(wParam, key)) {
                        recorded_.push_back(*event);
                    }
                    return 1;
                }
                if (message == WM_INPUT) {
                    if (auto event = ParseRawInput(lParam, *layout_)) {
                        captured_.push_back(*event);
                    }
                }
                if (message == kKeyHookLostMessage) {
                    ++lost_;
                }
                return std::nullopt;
            });

        // Another program: a window of its own connection that has the keyboard focus.
        other_ = XOpenDisplay(server_->Display().c_str());
        ASSERT_NE(other_, nullptr);
        XSetWindowAttributes attributes{};
        attributes.event_mask = KeyPressMask | KeyReleaseMask;
        otherWindow_ =
            XCreateWindow(other_, DefaultRootWindow(other_), 400, 50, 200, 150, 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWEventMask, &attributes);
        XMapWindow(other_, otherWindow_);
        XSync(other_, False);
        XSetInputFocus(other_, otherWindow_, RevertToParent, CurrentTime);
        XSync(other_, False);
    }

    void TearDown() override {
        hook_.RemoveKeyHook();
        EndRawCapture();
        main_.reset();
        if (other_ != nullptr) {
            XCloseDisplay(other_);
        }
        UseHeadlessBackend();
    }

    // Types a key with XTest, as a keyboard would.
    void Type(KeySym keysym) {
        const KeyCode code = XKeysymToKeycode(other_, keysym);
        XTestFakeKeyEvent(other_, code, True, CurrentTime);
        XTestFakeKeyEvent(other_, code, False, CurrentTime);
        XSync(other_, False);
    }

    // The key presses the other client got within `ms`.
    int OtherKeyPresses(int ms) {
        int presses = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(other_) > 0) {
                XEvent event;
                XNextEvent(other_, &event);
                presses += event.type == KeyPress ? 1 : 0;
            }
            pollfd wait{ConnectionNumber(other_), POLLIN, 0};
            poll(&wait, 1, 20);
        }
        return presses;
    }

    // Dispatches this thread's messages until `done` holds, for five seconds at most.
    std::unique_ptr<x11test::XvfbServer> server_;
    ScopedEnvironment environment_;
    std::unique_ptr<XkbKeyboardLayout> layout_;
    std::unique_ptr<MacroRecorder> recorder_;
    std::unique_ptr<TestWindow> main_;
    std::vector<RecordedKeyEvent> recorded_;
    std::vector<RecordedKeyEvent> captured_;
    KeyHook hook_;
    int lost_ = 0;
    Display* other_ = nullptr;
    Window otherWindow_ = 0;
};

TEST_F(KeyHookX11Test, RecordingTakesTheKeysThatAnotherClientWouldGet) {
    // Without a recording the other client hears its keys.
    Type(XK_z);
    EXPECT_EQ(OtherKeyPresses(300), 1);

    recorder_->SetMode(MacroRecorder::kRecording);
    ASSERT_TRUE(hook_.SubscribeKeyHook(*main_));
    ASSERT_TRUE(hook_.InstallKeyHook());
    Type(XK_Shift_L);
    Type(XK_a);
    ASSERT_TRUE(PumpUntil([&] { return recorded_.size() == 4; })) << recorded_.size();
    EXPECT_EQ(recorded_[0], (RecordedKeyEvent{kKeyboardEventKind, false, 160, L"Shift"}));
    EXPECT_EQ(recorded_[2], (RecordedKeyEvent{kKeyboardEventKind, false, 'A', L"A"}));
    EXPECT_EQ(recorded_[3], (RecordedKeyEvent{kKeyboardEventKind, true, 'A', L"A"}));
    EXPECT_EQ(OtherKeyPresses(300), 0);

    hook_.RemoveKeyHook();
    recorder_->SetMode(MacroRecorder::kIdle);
    Type(XK_b);
    EXPECT_EQ(OtherKeyPresses(300), 1);
}

TEST_F(KeyHookX11Test, AKeyboardHeldByAnotherClientIsReportedLost) {
    // Another program holds the keyboard (a screen lock, an open menu).
    ASSERT_EQ(XGrabKeyboard(other_, otherWindow_, True, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(other_, False);
    recorder_->SetMode(MacroRecorder::kRecording);
    ASSERT_TRUE(hook_.SubscribeKeyHook(*main_));
    ASSERT_TRUE(PumpUntil([&] { return lost_ > 0; }));
    EXPECT_EQ(lost_, 1);
    hook_.RemoveKeyHook();
    XUngrabKeyboard(other_, CurrentTime);
    XSync(other_, False);

    // With the keyboard free, installing says nothing.
    lost_ = 0;
    ASSERT_TRUE(hook_.SubscribeKeyHook(*main_));
    Type(XK_a);
    ASSERT_TRUE(PumpUntil([&] { return recorded_.size() == 2; }));
    EXPECT_EQ(lost_, 0);
}

TEST_F(KeyHookX11Test, RawInputHearsKeysTypedIntoAnotherClient) {
    ASSERT_TRUE(RegisterRawCapture(*main_));
    Type(XK_c);
    ASSERT_TRUE(PumpUntil([&] { return captured_.size() == 2; })) << captured_.size();
    EXPECT_EQ(captured_[0], (RecordedKeyEvent{kKeyboardEventKind, false, 'C', L"C"}));
    EXPECT_EQ(captured_[1], (RecordedKeyEvent{kKeyboardEventKind, true, 'C', L"C"}));
    // Raw input only listens: the key reached its window as well.
    EXPECT_EQ(OtherKeyPresses(300), 1);
    EndRawCapture();
    captured_.clear();
    Type(XK_d);
    EXPECT_EQ(OtherKeyPresses(300), 1);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
    EXPECT_TRUE(captured_.empty());
}

}  // namespace
