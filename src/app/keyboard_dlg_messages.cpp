// The main window's own window messages: the tray icon, the exit request, the worker's calls,
// the key functions carried out by the window, the wait dialog and the pop-ups.
#include <vector>

#include "app/close_window_tip_dlg.h"
#include "app/cui_message_box.h"
#include "app/keyboard_dlg.h"
#include "app/wait_dlg.h"
#include "keys/key_function_plan.h"
#include "keys/key_parameter.h"
#include "lumoui/controls/menu_wnd.h"
#include "lumoui/win/win_api.h"

LRESULT KeyboardDlg::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
        case kRunOnWindowThreadMessage:
            if (!inTeardown_) {
                (*reinterpret_cast<const std::function<void()>*>(lparam))();
            }
            return 0;
        case kLightingViewMessage:
            ApplyLightingView();
            return 0;
        case kTrayMessage:
            OnTrayNotification(wparam, lparam);
            return 0;
        case kExitRequestMessage:
            if (wparam == kExitRequestCode) {
                ExitProgram();
                return 0;
            }
            break;
        case kReloadTextsMessage:
            LanguageTexts::Instance().ApplyLanguage();
            return 0;
        case kUpdateKnownMessage:
            for (const auto& page : pages_) {
                page->OnUpdateKnown(wparam == 1, wparam == 2);
            }
            return 0;
        case kDriverFailureMessage:
            ShowMessageBox(L"InstallDriver Error!", GetSafeHwnd(), L"Install Driver",
                           kMessageBoxOk);
            return 0;
        case kKeyFunctionMessage:
            RunKeyFunction(static_cast<int>(lparam));
            return 0;
        case kTrayMenuMessage:
            // A row of the window's own tray menu: as the command of that entry.
            ::PostMessageW(GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(lparam), 0);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wparam) == kTrayMenuExit) {
                ExitProgram();
                return 0;
            }
            if (LOWORD(wparam) == kTrayMenuSettings) {
                RunCloseBehaviourFromTray();
                return 0;
            }
            break;
        case WM_SHOWWINDOW:
        case WM_SIZE:
            RequestLightingView();
            break;
        default:
            break;
    }
    for (const auto& page : pages_) {
        LRESULT result = 0;
        if (page->OnWindowMessage(msg, wparam, lparam, result)) {
            return result;
        }
    }
    return MDialog::OnWindowMessage(msg, wparam, lparam);
}

LRESULT KeyboardDlg::OnTimer(UINT) {
    return 0;
}

void KeyboardDlg::OnTrayNotification(WPARAM, LPARAM lparam) {
    // Download progress arrives as the same message with values 0 to 100: nothing to do.
    switch (static_cast<UINT>(lparam)) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ShowFromTray();
            break;
        case WM_RBUTTONUP: {
            POINT cursor{};
            GetCursorPos(&cursor);
            SetForegroundWindow(GetSafeHwnd());
            ShowTrayMenu(CPoint(cursor.x, cursor.y));
            break;
        }
        default:
            break;
    }
}

void KeyboardDlg::ShowTrayMenu(CPoint at) {
    // The window's own menu at the pointer, for hosts that ask the item to show its menu; the
    // entries are those the bus menu offers. The menu owns itself.
    auto* menu = new LumoUI::MenuWnd(this);
    if (menu->Create(GetSafeHwnd(), at, kTrayMenuMessage) == 0) {
        menu->DestroyWindow();
        return;
    }
    menu->AddMenu(LanguageTexts::Instance().GetText(10), kTrayMenuSettings, L"");
    menu->AddMenu(LanguageTexts::Instance().GetText(11), kTrayMenuExit, L"");
    menu->ShowModal(SW_SHOWNORMAL);
}

void KeyboardDlg::RunCloseBehaviourFromTray() {
    CloseAllPopups();
    ShowCloseBehaviourDialog(GetSafeHwnd());
    UpdateCloseTooltip();
}

// --- key functions of types 8 to 11 ---

namespace {

// The profile id a profile-switch key stores as its text: decimal digits; 0 for anything else.
int ParseProfileId(const CString& text) {
    if (text.empty() || text.size() > 9) {
        return 0;
    }
    int id = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return 0;
        }
        id = id * 10 + (c - L'0');
    }
    return id;
}

}  // namespace

void KeyboardDlg::RunKeyFunction(int parameterId) {
    const std::optional<KeyParameter> parameter = FindKeyParameter(database_, parameterId);
    if (!parameter) {
        return;
    }
    switch (parameter->type) {
        case 8:
            if (const std::optional<std::string> path = PathToOpen(parameter->parameter)) {
                opener_->Open(*path);
            }
            break;
        case 9:
            if (const std::optional<std::string> address =
                    WebAddressToOpen(parameter->parameter, true)) {
                opener_->Open(*address);
            }
            break;
        case 10:
            if (softwareKeysOn_) {
                softwareKeys_->TypeText(parameter->parameter);
            }
            break;
        case 11: {
            const int profile = ParseProfileId(parameter->parameter);
            if (profile > 0 && profile != currentProfile_) {
                SwitchProfile(profile);
            }
            break;
        }
        default:
            break;
    }
}

// --- the wait dialog and the pop-ups ---

void KeyboardDlg::ShowWaitDialog() {
    // One that runs already waits for this work too.
    if (waitRunning_) {
        return;
    }
    if (waitDialog_ != nullptr) {
        waitDialog_->DestroyWindow();
        waitDialog_.reset();
    }
    waitDialog_ = std::make_unique<WaitDlg>([this] { return queue_.IsEmpty(); });
    waitRunning_ = true;
    waitDialog_->Run(GetSafeHwnd());
    waitRunning_ = false;
}

void KeyboardDlg::CloseWaitDialog() {
    if (const HWND wait = FindWindowW(L"LumoClient", L"WaitDlg")) {
        ::PostMessageW(wait, WM_CLOSE, 0, 0);
    }
}

void KeyboardDlg::CloseAllPopups() {
    struct Popup {
        const wchar_t* title;
        bool close;
        WPARAM code;
    };
    static constexpr Popup kPopups[] = {
        {L"CloseWindowTipDlg", true, 0}, {L"CustomKeyDlg", true, 0},
        {L"WaitDlg", true, 0},           {L"Menu Window", true, 0},
        {L"MessageBox", true, 2},        {L"KeyboardTip Window", false, 0},
        {L"ComboWnd", false, 0},
    };
    // Every toolkit window of that title, whatever window class its kind registered.
    std::vector<std::pair<HWND, const Popup*>> found;
    for (const Popup& popup : kPopups) {
        HWND after = nullptr;
        while (const HWND hwnd = FindWindowExW(nullptr, after, nullptr, popup.title)) {
            found.emplace_back(hwnd, &popup);
            after = hwnd;
        }
    }
    for (const auto& [hwnd, popup] : found) {
        if (popup->close) {
            ::PostMessageW(hwnd, WM_CLOSE, popup->code, 0);
        } else {
            ::ShowWindow(hwnd, SW_HIDE);
        }
    }
}

void KeyboardDlg::RunOnWindowThread(const std::function<void()>& work) {
    const HWND hwnd = GetSafeHwnd();
    if (hwnd == nullptr) {
        return;
    }
    if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
        work();
        return;
    }
    ::SendMessageW(hwnd, kRunOnWindowThreadMessage, 0, reinterpret_cast<LPARAM>(&work));
}
