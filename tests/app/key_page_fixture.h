// The composed main window on the custom key page, with a simulated keyboard: clicks on the
// keyboard picture, the picker, the profile list and its buttons, and answers for the modal
// windows they open (message boxes, the key menu, the custom key dialog, file dialogs).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/composed_window_fixture.h"
#include "app/cui_message_box.h"
#include "device/sim/simulated_keyboard_identity.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/key_func_control.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "os/file_dialog.h"
#include "support/scripted_file_chooser.h"

namespace mainwindow {

// The message box's buttons (client points): the one button, OK and Cancel of two.
inline const CPoint kMessageOnly(190, 175);
inline const CPoint kMessageOk(120, 175);
inline const CPoint kMessageCancel(260, 175);
// The custom key dialog's apply button, and a row of the key menu (client points).
inline const CPoint kDialogApply(550, 329);
inline CPoint MenuRow(int row) {
    return CPoint(100, 2 + 37 * row + 18);
}
// The key menu's rows.
inline constexpr int kRestoreRow = 0;
inline constexpr int kMacroRow = 1;
inline constexpr int kShortcutRow = 2;
inline constexpr int kDisableRow = 3;

class KeyPageTest : public ComposedWindowTest {
protected:
    void SetUp() override {
        ComposedWindowTest::SetUp();
        auto chooser = std::make_unique<ScriptedFileChooser>();
        files = chooser.get();
        SetProgramFileChooser(std::move(chooser));
    }
    void TearDown() override {
        ComposedWindowTest::TearDown();
        SetProgramFileChooser(nullptr);
    }

    void OpenKeyPage(SimulatedKeyboardIdentity identity = SimulatedK201(0)) {
        // Start-up has chosen the language before the window is made: English here, whatever
        // test ran before.
        LanguageTexts::Instance().SetLanguage(kEnglishLanguage);
        simulated = backend->AddKeyboard(std::move(identity));
        window = std::make_unique<KeyboardDlg>(Environment());
        auto page = std::make_unique<CustomKeyPage>();
        keyPage = page.get();
        window->AddPage(std::move(page));
        window->AddPage(std::make_unique<LightPage>());
        window->AddPage(std::make_unique<SettingsPage>());
        window->AddPage(std::make_unique<MacroPage>());
        ASSERT_NE(window->CreateMainWindow(), nullptr);
        ASSERT_TRUE(Settle());
        window->SelectTab(1);
        LumoUI::HeadlessBackend::Pump();
    }

    LumoUI::KeyboardCtrl* Picture() {
        return dynamic_cast<LumoUI::KeyboardCtrl*>(window->GetControl(CustomKeyPage::kPictureId));
    }
    LumoUI::KeyFuncControl* Picker() {
        return dynamic_cast<LumoUI::KeyFuncControl*>(window->GetControl(CustomKeyPage::kPickerId));
    }
    LumoUI::DListBox* Profiles() {
        return dynamic_cast<LumoUI::DListBox*>(window->GetControl(CustomKeyPage::kProfileListId));
    }

    // A click at a client point once the window takes one.
    void ClickAt(CPoint client, LumoUI::MouseButton button = LumoUI::MouseButton::kLeft) {
        ClickScreen(Screen(client.x, client.y), button);
    }
    // A click on the key of `keyCode` on the picture.
    void ClickKey(int keyCode, LumoUI::MouseButton button = LumoUI::MouseButton::kLeft) {
        LumoUI::KeyboardCtrl* picture = Picture();
        for (const LumoUI::KEY_INFO* item : picture->GetKeyItems()) {
            if (static_cast<int>(item->key_code) == keyCode) {
                ClickAt(picture->GetKeyRect(item->index).CenterPoint(), button);
                return;
            }
        }
        ADD_FAILURE() << "no key " << keyCode;
    }
    // A click on the picker's button of `code`.
    void ClickPicker(int code) {
        LumoUI::KeyFuncControl* picker = Picker();
        for (int i = 0; i < picker->GetItemCount(); ++i) {
            if (picker->GetItemData(i) == code) {
                ClickAt(picker->GetItemRect(i).CenterPoint());
                return;
            }
        }
        ADD_FAILURE() << "no picker button " << code;
    }
    // A click on row `row` of the profile list (in view).
    void ClickProfile(int row, LumoUI::MouseButton button = LumoUI::MouseButton::kLeft) {
        ClickAt(CPoint(200, 100 + LumoUI::DListBox::kDefaultRowHeight * row + 16), button);
    }
    // The profile buttons: add, delete, rename, import, export.
    void ClickProfileButton(UINT id) {
        ClickAt(RowButton(110, 60, static_cast<int>(id) - 60).CenterPoint());
    }

    // Runs `action`, which opens a message box, and answers it at `button`: the message's text,
    // or "<none>" when no message box came.
    CString AnswerMessage(const std::function<void()>& action, CPoint button = kMessageOnly) {
        CString shown = L"<none>";
        std::thread user([&] {
            const HWND box = WaitForWindow(L"MessageBox");
            if (box == nullptr) {
                return;
            }
            auto* dialog = dynamic_cast<LumoUI::MDialog*>(
                reinterpret_cast<LumoUI::MWindow*>(GetWindowLongPtrW(box, GWLP_USERDATA)));
            if (dialog != nullptr) {
                if (auto* text = dynamic_cast<LumoUI::MControlFont*>(
                        dialog->GetControl(CUIMessageBox::kMessageId))) {
                    shown = text->GetTitle();
                }
            }
            RECT rect{};
            GetWindowRect(box, &rect);
            const CPoint point(rect.left + button.x, rect.top + button.y);
            if (!WaitUntilReachable(box, point)) {
                shown = L"<not reachable>";
                PostMessageW(box, WM_CLOSE, 0, 0);
                return;
            }
            display->MoveMouse(CPoint(point.x - 2, point.y - 2));
            display->Click(point);
        });
        action();
        user.join();
        LumoUI::HeadlessBackend::Pump();
        return shown;
    }

    KeyAssignment Stored(int keyCode, int profile = 0) {
        KeyAssignment record;
        database.GetKeyAssignment(profile != 0 ? profile : window->CurrentProfile(), 0, keyCode,
                                  record);
        return record;
    }
    std::vector<CString> Rows() {
        std::vector<CString> rows;
        for (int i = 0; i < Profiles()->GetItemCount(); ++i) {
            rows.push_back(Profiles()->GetItemText(i));
        }
        return rows;
    }

    // The key codes of the picture.
    std::vector<int> KeyCodes() {
        std::vector<int> codes;
        for (const LumoUI::KEY_INFO* item : Picture()->GetKeyItems()) {
            codes.push_back(static_cast<int>(item->key_code));
        }
        return codes;
    }

    ScriptedFileChooser* files = nullptr;
    CustomKeyPage* keyPage = nullptr;
    std::shared_ptr<SimulatedKeyboard> simulated;
};

}  // namespace mainwindow
