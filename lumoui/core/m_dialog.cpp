/*
 * Hosts a control tree in a toolkit window, leaving most of the work to a PaintManager member.
 * OnWindowMessage sends each window message to the matching virtual handler, then to the drop
 * shadow, then to the paint manager, and only falls back to MWindow when the paint manager returns
 * no value. OnInitDialog must attach the paint manager before InitUI runs, because CreateControl
 * and the layout calls go through it. The Do* methods close the dialog in two posted steps: they
 * post WM_USERCLOSEWINDOW, whose handler then posts WM_CLOSE with the result code. The shadow
 * window is made on first use and moves and hides along with the dialog.
 */
#include "lumoui/core/m_dialog.h"

#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a captured drag left of the client area gives x
// = -1, where LOWORD would give 65535.
CPoint PointOf(LPARAM lparam) {
    return CPoint(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
}

// No caption and no sizing frame; children and siblings clipped.
constexpr DWORD kKeptStyles = 0xFF3BFFFF;
// Applied in OnCreate as (style & kKeptStyles) | kAddedStyles, so these bits are set whatever
// style Create was given.
constexpr DWORD kAddedStyles = 0x06000008;

}  // namespace

MDialog::MDialog() = default;

MDialog::~MDialog() {
    // While this object is still a whole dialog, so the paint manager sees the window go.
    if (GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd())) {
        DestroyWindow();
    }
    // Released only after DestroyWindow, so the window's last messages still find the paint
    // manager attached.
    paintManager_.Release();
}

const wchar_t* MDialog::GetClassNameW() const {
    return L"MDialog";
}

LRESULT MDialog::OnBaseMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Child notifications arrive here (MPanel passes them up through OnBaseMessage) and go to the
    // derived dialog's OnMessage unchanged.
    return OnMessage(id, code, wparam, lparam);
}

LRESULT MDialog::OnControlUpdate(CRect rect, int code, MControl* control) {
    return paintManager_.OnControlUpdate(rect, code, control);
}

LRESULT MDialog::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_ERASEBKGND) {
        // Reports the background as erased, so the system draws nothing under the paint manager's
        // output.
        return 1;
    }
    if (msg == WM_USERCLOSEWINDOW) {
        // Handled before CallHandler and the paint manager, so neither one sees the close request.
        return OnUserCloseWindow(static_cast<UINT>(wparam), lparam);
    }
    // Handler results are discarded; a derived handler cannot stop the shadow or paint-manager
    // steps below.
    CallHandler(msg, wparam, lparam);
    if (shadow_ != nullptr) {
        if (msg == WM_WINDOWPOSCHANGED) {
            // The shadow is only told to follow; it is not created here, so a dialog that never
            // called Shadow() skips this block.
            shadow_->Follow(IsWindowVisible() != FALSE);
        } else if (msg == WM_SHOWWINDOW) {
            shadow_->Follow(wparam != 0);
        } else if (msg == WM_DESTROY) {
            shadow_->DestroyWindow();
        }
    }
    // A returned value ends the message here; only an empty optional lets MWindow's default
    // handling run.
    if (std::optional<LRESULT> result = paintManager_.OnWindowMessage(msg, wparam, lparam)) {
        return *result;
    }
    return MWindow::OnWindowMessage(msg, wparam, lparam);
}

void MDialog::CallHandler(UINT msg, WPARAM wparam, LPARAM lparam) {
    // Shared by the handlers that read wparam as flags, a size type or a timer id.
    const auto flags = static_cast<UINT>(wparam);
    switch (msg) {
        case WM_CREATE:
            OnCreate(reinterpret_cast<CREATESTRUCTW*>(lparam));
            break;
        case WM_DESTROY:
            OnDestroy();
            break;
        case WM_SIZE:
            // The width and height come from the low and high words of lparam.
            OnSize(flags, LOWORD(lparam), HIWORD(lparam));
            break;
        case WM_PAINT:
            OnPaint();
            break;
        case WM_CLOSE:
            OnClose();
            break;
        case WM_WINDOWPOSCHANGING:
            OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lparam));
            break;
        case WM_WINDOWPOSCHANGED:
            OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lparam));
            break;
        case WM_NCACTIVATE:
            OnNcActivate(static_cast<BOOL>(wparam));
            break;
        case WM_TIMER:
            OnTimer(flags);
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(flags, PointOf(lparam));
            break;
        case WM_LBUTTONDOWN:
            OnLButtonDown(flags, PointOf(lparam));
            break;
        case WM_LBUTTONUP:
            OnLButtonUp(flags, PointOf(lparam));
            break;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(flags, PointOf(lparam));
            break;
        case WM_RBUTTONDOWN:
            OnRButtonDown(flags, PointOf(lparam));
            break;
        case WM_RBUTTONUP:
            OnRButtonUp(flags, PointOf(lparam));
            break;
        case WM_RBUTTONDBLCLK:
            OnRButtonDblClk(flags, PointOf(lparam));
            break;
        case WM_MOUSEHOVER:
            OnMouseHover(flags, lparam);
            break;
        case WM_MOUSELEAVE:
            OnMouseLeave(flags, lparam);
            break;
        default:
            break;
    }
}

int MDialog::PreTranslateMessage(MSG* msg) {
    const HWND hwnd = GetSafeHwnd();
    // Messages for other windows, and the null-message case, never reach the paint manager.
    if (msg == nullptr || hwnd == nullptr || (msg->hwnd != hwnd && !::IsChild(hwnd, msg->hwnd))) {
        return 0;  // Tab and the tooltip concern this dialog's own messages only
    }
    return paintManager_.PreTranslateMessage(msg);
}

int MDialog::OnInitDialog() {
    // Must come before InitUI: the controls InitUI creates are registered with this manager.
    paintManager_.Init(GetSafeHwnd(), this, this);
    RECT client;
    GetClientRect(&client);
    client_ = client;
    InitUI(client_);
    // The size the window was created with reaches UISize once the controls exist.
    if (client_.Width() > 1 && client_.Height() > 1) {
        // A window created with a width or height of 0 or 1 skips UISize here; its first real
        // WM_SIZE triggers it later.
        UISize(client_);
    }
    return 1;
}

void MDialog::OnDestroyMessage(HWND) {
    // The derived dialog's last hook; a self-deleting dialog must not touch members after it
    // returns.
    PostNcDestroy();
}

void MDialog::OnMinimize() {
    ShowWindow(SW_MINIMIZE);
}

void MDialog::OnMaximize() {
    ShowWindow(::IsZoomed(GetSafeHwnd()) ? SW_RESTORE : SW_MAXIMIZE);
}

POINT MDialog::GetAirBladderPoint(MControl* control, UINT) {
    POINT pt{0, 0};
    if (control != nullptr) {
        const CRect r = control->GetRect();
        // Example: a control at (10,20,110,40) gives client point (110,30), which is then
        // converted to screen coordinates. With no control the result stays (0,0) unconverted.
        pt = POINT{r.right, (r.top + r.bottom) / 2};
        ClientToScreen(&pt);
    }
    return pt;
}

void MDialog::InitUI(CRect) {}

void MDialog::UISize(CRect) {}

LRESULT MDialog::OnMessage(UINT, UINT, UINT, LPARAM) {
    return 0;
}

LRESULT MDialog::OnUserCloseWindow(UINT code, LPARAM lparam) {
    // The close code travels as wparam of WM_CLOSE.
    PostMessageW(WM_CLOSE, code, lparam);
    return 1;
}

LRESULT MDialog::OnCreate(CREATESTRUCTW*) {
    const DWORD style = GetStyle();
    ::SetWindowLongW(GetSafeHwnd(), GWL_STYLE,
                     static_cast<LONG>((style & kKeptStyles) | kAddedStyles));
    // The return value is ignored by CallHandler.
    return 0;
}

LRESULT MDialog::OnSize(UINT type, int, int) {
    if (type == SIZE_MINIMIZED) {
        // Skipped while minimised, so client_ keeps the last restored size and the layout is not
        // squeezed.
        return 0;
    }
    SetupBackTranslucent();
    RECT client;
    GetClientRect(&client);
    client_ = client;
    // Before the paint manager is attached there are no controls to lay out.
    if (client_.Width() > 1 && client_.Height() > 1 && paintManager_.IsInitialized()) {
        UISize(client_);
    }
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    return 0;
}

// The input and state hooks below do nothing in the base; CallHandler ignores what they return.
LRESULT MDialog::OnMouseMove(UINT, CPoint) {
    return 0;
}

LRESULT MDialog::OnMouseLeave(UINT, LPARAM) {
    return 0;
}

LRESULT MDialog::OnMouseHover(UINT, LPARAM) {
    return 0;
}

LRESULT MDialog::OnLButtonDown(UINT, CPoint) {
    return 0;
}

LRESULT MDialog::OnLButtonUp(UINT, CPoint) {
    return 0;
}

LRESULT MDialog::OnLButtonDblClk(UINT, CPoint) {
    return 0;
}

LRESULT MDialog::OnRButtonDown(UINT, CPoint) {
    return 0;
}

LRESULT MDialog::OnRButtonUp(UINT, CPoint) {
    return 0;
}

LRESULT MDialog::OnRButtonDblClk(UINT, CPoint) {
    return 0;
}

LRESULT MDialog::OnNcActivate(BOOL) {
    return 0;
}

LRESULT MDialog::OnWindowPosChanging(WINDOWPOS*) {
    return 1;
}

LRESULT MDialog::OnWindowPosChanged(WINDOWPOS*) {
    return 1;
}

LRESULT MDialog::OnPaint() {
    return 0;
}

LRESULT MDialog::OnTimer(UINT) {
    return 0;
}

LRESULT MDialog::OnClose() {
    return 1;
}

LRESULT MDialog::OnDestroy() {
    return 0;
}

void MDialog::PostNcDestroy() {}

MControl* MDialog::CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* text,
                                 int visible, int enabled) {
    return paintManager_.CreateControl(this, className, id, rect, text, visible, enabled);
}

MControl* MDialog::CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* text,
                              int visible, int enabled) {
    return paintManager_.CreateArea(this, className, id, rect, text, visible, enabled);
}

MControl* MDialog::GetControl(UINT id) {
    return paintManager_.GetControl(id);
}

void MDialog::SetFocusControl(MControl* control) {
    paintManager_.SetFocusControl(control);
}

void MDialog::DoOK() {
    PostMessageW(WM_USERCLOSEWINDOW, IDOK, 0);
}

void MDialog::DoCancel() {
    PostMessageW(WM_USERCLOSEWINDOW, IDCANCEL, 0);
}

void MDialog::DoClose() {
    // Same result as DoCancel: ShowModal sees IDCANCEL.
    PostMessageW(WM_USERCLOSEWINDOW, IDCANCEL, 0);
}

void MDialog::DoYes() {
    PostMessageW(WM_USERCLOSEWINDOW, IDYES, 0);
}

void MDialog::DoNo() {
    PostMessageW(WM_USERCLOSEWINDOW, IDNO, 0);
}

void MDialog::SetLayeredWindow(int on) {
    paintManager_.SetLayeredWindow(on);
}

void MDialog::EnableWndDrag(int on) {
    paintManager_.EnableWndDrag(on);
}

void MDialog::SetTooltip(const CString& text, CRect rect) {
    paintManager_.SetTooltip(text, rect);
}

void MDialog::ClearTooltip() {
    paintManager_.ClearTooltip();
}

int MDialog::SetAirBladderMsg(const wchar_t* text, POINT screenPoint, AIRBLADDER_TYPE type) {
    // Always placed to the right, matching GetAirBladderPoint, which points at a control's right
    // edge.
    return paintManager_.SetAirBladderMsg(text, screenPoint.x, screenPoint.y, type,
                                          AIRBLADDER_RIGHT);
}

void MDialog::SetupBackTranslucent() {
    const HWND hwnd = GetSafeHwnd();
    if (hwnd == nullptr) {
        return;
    }
    // Opacity wins: with opacity 200 and any colour key, the window gets constant alpha 200 and
    // the key is ignored.
    if (opacity_ != 255) {
        ModifyExStyle(0, WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(opacity_), LWA_ALPHA);
    } else if (colorKey_ != 0xFFFFFF) {
        ModifyExStyle(0, WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(hwnd, colorKey_, 0, LWA_COLORKEY);
    }
}

UINT MDialog::SetMTimer(UINT intervalMs) {
    return paintManager_.SetMTimer(intervalMs);
}

int MDialog::KillMTimer(UINT id) {
    return paintManager_.KillMTimer(id);
}

int MDialog::LoadBKImage(const CString& relativePath) {
    return paintManager_.LoadBKImage(relativePath);
}

int MDialog::LoadBKImage(UINT resourceId, const CString& resourceType) {
    return paintManager_.LoadBKImage(resourceId, resourceType);
}

void MDialog::SetBackMode(enumBackMode mode, int corner) {
    paintManager_.SetBackMode(mode, corner);
}

void MDialog::SetScrollResID(UINT vertical, UINT horizontal) {
    paintManager_.SetScrollResID(vertical, horizontal);
}

void MDialog::SetMessage(const CString& text, CRect rect, MsgLevel level) {
    if (rect.IsRectEmpty()) {
        const int centre = (client_.left + client_.right) / 2;
        // Example: client (0,0,400,300) gives centre 200 and box (100,240,300,298); a
        // messageOffset_ of 10 moves it to (100,250,300,308).
        rect = CRect(centre - 100, client_.bottom - 60, centre + 100, client_.bottom - 2);
        rect.OffsetRect(0, messageOffset_);
    }
    paintManager_.SetMessage(text, rect, level);
}

void MDialog::SetProgress(int percent, const CString& text, CRect rect) {
    paintManager_.SetProgress(percent, text, rect);
}

MShadow& MDialog::Shadow() {
    if (shadow_ == nullptr) {
        // Made lazily, so the shadow setters below work before a shadow window exists.
        shadow_ = std::make_unique<MShadow>();
    }
    return *shadow_;
}

void MDialog::CreateShadow(int show, bool) {
    MShadow& shadow = Shadow();
    // The window is created once, and only after this dialog has a handle; before that, Show only
    // records the visibility.
    if (shadow.GetSafeHwnd() == nullptr && GetSafeHwnd() != nullptr) {
        shadow.Create(GetSafeHwnd());
    }
    shadow.Show(show != 0);
}

int MDialog::SetSize(int size) {
    return Shadow().SetSize(size);
}

int MDialog::SetSharpness(int sharpness) {
    return Shadow().SetSharpness(sharpness);
}

int MDialog::SetDarkness(int darkness) {
    return Shadow().SetDarkness(darkness);
}

int MDialog::SetPosition(int x, int y) {
    return Shadow().SetPosition(x, y);
}

int MDialog::SetShadowColor(COLORREF color) {
    return Shadow().SetColor(color);
}

int MDialog::SetShadowImage(const CString& relativePath, int corner) {
    return Shadow().SetImage(relativePath, corner);
}

void MDialog::SetShadowShow(int show) {
    // Does not create the shadow window; use CreateShadow for that.
    Shadow().Show(show != 0);
}

}  // namespace LumoUI
