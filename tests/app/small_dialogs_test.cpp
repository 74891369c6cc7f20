// The message box, the wait dialog and the close-behaviour dialog, clicked as a user would
// while they run modally.
#include "app/close_window_tip_dlg.h"
#include "app/cui_message_box.h"
#include "app/main_window_fixture.h"
#include "app/registry_settings.h"
#include "app/wait_dlg.h"
#include "device/sim/simulated_keyboard_identity.h"

namespace mainwindow {
namespace {

// The message box is 380 x 200: one button across the bottom, or two either side of the middle.
constexpr CPoint kOnlyButton(190, 175);
constexpr CPoint kLeftButton(120, 175);
constexpr CPoint kRightButton(260, 175);

TEST_F(MainWindowTest, TheMessageBoxGivesOneForOkAndTwoForTheSecondButtonOrAClose) {
    Open();
    const struct {
        int style;
        std::vector<CPoint> clicks;
        UINT result;
    } cases[] = {{kMessageBoxOk, {kOnlyButton}, 1},
                 {kMessageBoxOkCancel, {kLeftButton}, 1},
                 {kMessageBoxOkCancel, {kRightButton}, 2}};
    for (const auto& c : cases) {
        ModalClicker clicker(L"MessageBox", c.clicks);
        EXPECT_EQ(ShowMessageBox(L"Text", Hwnd(), L"Caption", c.style), c.result);
        EXPECT_TRUE(clicker.Join());
        EXPECT_EQ(FindWindowW(nullptr, L"MessageBox"), nullptr);
    }
    // Closed from outside, as the pop-ups are before the connection state changes.
    std::thread closer([] {
        if (WaitForWindow(L"MessageBox") != nullptr) {
            KeyboardDlg::CloseAllPopups();
        }
    });
    EXPECT_EQ(ShowMessageBox(L"Text", Hwnd(), L"Caption", kMessageBoxOkCancel), 2u);
    closer.join();
}

TEST_F(MainWindowTest, TheCloseBehaviourDialogShowsAndStoresTheChoice) {
    Open();
    const CPoint exitOption(60, 110);
    const CPoint confirm(300, 165);
    const struct {
        const wchar_t* stored;
        std::vector<CPoint> clicks;
        int result;
    } cases[] = {{L"0", {confirm}, 1}, {L"2", {confirm}, 2}, {L"1", {exitOption, confirm}, 2}};
    for (const auto& c : cases) {
        WriteRegistryString(L"exit_mode", c.stored);
        ModalClicker clicker(L"CloseWindowTipDlg", c.clicks);
        EXPECT_EQ(ShowCloseBehaviourDialog(Hwnd()), 1u);
        EXPECT_TRUE(clicker.Join());
        EXPECT_EQ(ReadRegistryInt(L"exit_mode"), c.result) << "stored " << WideToUtf8(c.stored);
    }
}

TEST_F(MainWindowTest, AWaitDialogNeverOutlivesTheWorkItWaitsFor) {
    auto gate = std::make_shared<GateSleeper>(sleeper);
    HidDeviceManager gated(backend, gate);
    const std::shared_ptr<void> release(nullptr, [&](void*) {
        gate->Open();
        window.reset();
    });
    backend->AddKeyboard(SimulatedK201(0));
    MainWindowEnvironment environment = Environment();
    environment.devices = &gated;
    Open(std::move(environment));

    // The worker was done before the dialog came up: it goes at once.
    window->ShowWaitDialog();
    EXPECT_EQ(FindWindowW(nullptr, L"WaitDlg"), nullptr);

    // The worker closes it when the write it waits for is done.
    gate->Close(std::chrono::milliseconds(100));
    window->QueueCommand(CMD_WRITE_LIGHT);
    ASSERT_TRUE(gate->WaitUntilHeld());
    std::thread user([&] {
        if (WaitForWindow(L"WaitDlg") != nullptr) {
            gate->Open();
        }
    });
    window->ShowWaitDialog();
    user.join();
    EXPECT_TRUE(window->IsQueueEmpty());
}

}  // namespace
}  // namespace mainwindow
