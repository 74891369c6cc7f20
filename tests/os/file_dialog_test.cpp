// The file dialog shown modally over a window: the window is disabled while it is open, the
// thread's messages keep flowing, and a quit request closes it.
#include "os/file_dialog.h"

#include <gtest/gtest.h>

#include <atomic>

#include "support/scripted_file_chooser.h"
#include "win/window_test_support.h"

namespace {

class FileDialogTest : public wintest::WindowSystemTest {
protected:
    void SetUp() override {
        WindowSystemTest::SetUp();
        auto chooser = std::make_unique<ScriptedFileChooser>();
        chooser_ = chooser.get();
        SetProgramFileChooser(std::move(chooser));
    }
    void TearDown() override {
        SetProgramFileChooser(nullptr);
        WindowSystemTest::TearDown();
    }

    ScriptedFileChooser* chooser_ = nullptr;
};

TEST_F(FileDialogTest, TheOwnerIsDisabledWhileTheDialogIsOpenAndItsMessagesFlow) {
    wintest::TestWindow owner;
    chooser_->Add(ChosenFile(L"/home/user/Jump.macro.xml"));
    std::atomic<bool> enabledWhileOpen{true};
    chooser_->OnOpen([&] {
        enabledWhileOpen = IsWindowEnabled(owner) != FALSE;
        PostMessageW(owner, WM_USER + 5, 0, 0);
    });

    const FileDialogResult result = ShowFileDialog(owner, FileDialogRequest{});
    EXPECT_EQ(result, (FileDialogResult{FileDialogOutcome::kChosen, L"/home/user/Jump.macro.xml",
                                        L"Jump.macro.xml"}));
    EXPECT_FALSE(enabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The headless display names no parent for other programs.
    ASSERT_EQ(chooser_->Requests().size(), 1u);
    EXPECT_EQ(chooser_->Requests()[0].parentWindow, L"");
    Pump();
    EXPECT_EQ(owner.Count(WM_USER + 5), 1);

    // A window that was disabled before stays disabled.
    EnableWindow(owner, FALSE);
    EXPECT_EQ(ShowFileDialog(owner, FileDialogRequest{}).outcome, FileDialogOutcome::kCancelled);
    EXPECT_FALSE(IsWindowEnabled(owner));
}

TEST_F(FileDialogTest, AQuitRequestClosesTheDialogAndReachesTheOuterLoop) {
    wintest::TestWindow owner;
    chooser_->KeepOpen();
    chooser_->OnOpen([&] { PostMessageW(owner, WM_CLOSE, 0, 0); });
    owner.SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CLOSE) {
            PostQuitMessage(3);
            return 0;
        }
        return std::nullopt;
    });

    EXPECT_EQ(ShowFileDialog(owner, FileDialogRequest{}).outcome, FileDialogOutcome::kCancelled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The loop outside ends with the quit, after what was queued before it.
    MSG msg{};
    int messages = 0;
    while (GetMessageW(&msg, nullptr, 0, 0) != FALSE && messages < 10) {
        ++messages;
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
