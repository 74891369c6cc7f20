/*
 * Puts a native multi-line edit window (RichEditHost, a superclass of "Edit") over the control's
 * text area and routes edits and queries to it. The control keeps the title, read-only flag, limit
 * and colours itself, so EnsureWindow can build or rebuild a window in the same state at any time.
 * Messages reflected to the host come back through OnHostMessage, which feeds OnTxNotify and
 * OnTxViewChanged and answers the colour requests. When the window is destroyed host_ is dropped,
 * and the next EnsureWindow makes a new one. MEditEx adds a nine-grid skin that follows hover and
 * focus; CLogonEdit adds a one-pixel frame.
 */
#include "lumoui/controls/m_rich_edit.h"

#include "lumoui/controls/edit_support.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_window.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/nine_grid.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

// The edit window of a rich edit: it hands the messages reflected to it (notifications and
// colours) to the control.
class RichEditHost : public MWindow {
public:
    explicit RichEditHost(MRichEdit* owner) : owner_(owner) {}
    const wchar_t* GetWindowClassName() const override { return L"TalRichEditWindow"; }
    const wchar_t* GetSuperClassName() const override { return L"Edit"; }
    // Only messages that OnHostMessage marks as handled return its result; all others take the
    // window's default handling.
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override {
        bool handled = false;
        const LRESULT result = owner_->OnHostMessage(msg, wparam, lparam, &handled);
        return handled ? result : MWindow::OnWindowMessage(msg, wparam, lparam);
    }
    // The window went (with its dialog): the control lets this object go and makes a new
    // window when it needs one.
    void OnDestroyMessage(HWND) override { owner_->OnHostDestroyed(); }

private:
    // Not owned: the control owns this host through host_.
    MRichEdit* owner_;
};

MRichEdit::MRichEdit(MObject* parent, UINT id, CRect rect, const wchar_t* text, int visible,
                     int enabled)
    : MPanel(parent, id, rect, visible) {
    // A null text becomes an empty title.
    title_ = text != nullptr ? text : L"";
    enabled_ = enabled != 0 ? 1 : 0;
    tabStop_ = 1;
}

MRichEdit::~MRichEdit() {
    // The host is released before the brush is deleted, because the host's colour replies hand out
    // brush_.
    host_.reset();
    if (brush_ != nullptr) {
        ::DeleteObject(brush_);
    }
}

const wchar_t* MRichEdit::GetClassNameW() const {
    return L"MRichEdit";
}

void MRichEdit::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    EnsureWindow();
}

DWORD MRichEdit::EditStyles() const {
    return ES_MULTILINE | ES_AUTOVSCROLL;
}

// inset_ holds margins, not a rectangle: rect_ (10,10,210,60) with inset (4,4,4,4) gives
// (14,14,206,56).
CRect MRichEdit::TextArea() const {
    return CRect(rect_.left + inset_.left, rect_.top + inset_.top, rect_.right - inset_.right,
                 rect_.bottom - inset_.bottom);
}

HWND MRichEdit::GetEditHwnd() const {
    return host_ ? host_->GetSafeHwnd() : nullptr;
}

// Returns true at once for a live window. It returns false without a paint manager or paint
// window, or when Create fails; in that case the new host is discarded and host_ is left
// unchanged.
bool MRichEdit::EnsureWindow() {
    if (host_ && ::IsWindow(host_->GetSafeHwnd())) {
        return true;
    }
    if (manager_ == nullptr || !::IsWindow(manager_->GetPaintWnd())) {
        return false;
    }
    auto host = std::make_unique<RichEditHost>(this);
    DWORD styles = EditStyles();
    if (readOnly_) {
        styles |= ES_READONLY;
    }
    // WS_VISIBLE is set only when the control and its parents are visible, so a hidden control
    // never shows its edit window.
    DWORD style = edit_support::WindowStyle(manager_, styles) & ~WS_VISIBLE;
    if (visible_ && IsParentVisible()) {
        style |= WS_VISIBLE;
    }
    if (host->Create(manager_->GetPaintWnd(), L"", style, edit_support::WindowExStyle(manager_),
                     edit_support::Placement(manager_, TextArea())) == nullptr) {
        return false;
    }
    host_ = std::move(host);
    // font_ is a member, so the address passed with WM_SETFONT stays valid for as long as the
    // control lives.
    font_ = edit_support::EmFont(fontFace_, fontSize_, fontStyle_ & 7);
    host_->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(&font_), FALSE);
    // The stored limit, text and enabled state are pushed again, so a rebuilt window matches the
    // old one; a limit of 0 lets the edit window use its own maximum.
    host_->SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(limit_), 0);
    host_->SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title_.c_str()));
    host_->EnableWindow(enabled_ ? TRUE : FALSE);
    return true;
}

void MRichEdit::UpdateWindowPlace() {
    if (host_ && ::IsWindow(host_->GetSafeHwnd())) {
        host_->MoveWindow(edit_support::Placement(manager_, TextArea()));
    }
}

void MRichEdit::DrawControl(HDC& dc, CRect clip) {
    // Runs on every paint, so a destroyed edit window is rebuilt the next time the control draws.
    EnsureWindow();
    if (!GetUpdate() && BeginMemDC(dc)) {
        // Only the background in back_ is painted; the edit window draws the text over it.
        MemDC().FillSolidRect(CRect(0, 0, rect_.Width(), rect_.Height()), back_);
    }
    CopyMemDC(dc);
    (void)clip;
}

void MRichEdit::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    UpdateWindowPlace();
}

// The edit window is moved on a position change only for layered windows.
void MRichEdit::OnPositionChange() {
    if (edit_support::IsLayered(manager_)) {
        UpdateWindowPlace();
    }
}

void MRichEdit::SetInset(CRect inset) {
    inset_ = inset;
    UpdateWindowPlace();
}

void MRichEdit::SetControlVisible(int visible) {
    MPanel::SetControlVisible(visible);
    if (host_ && ::IsWindow(host_->GetSafeHwnd())) {
        if (visible) {
            ::ShowWindow(host_->GetSafeHwnd(), SW_SHOWNA);
        } else {
            edit_support::Hide(host_->GetSafeHwnd(), manager_->GetPaintWnd());
        }
    }
}

void MRichEdit::SetControlEnabled(int enabled) {
    MPanel::SetControlEnabled(enabled);
    if (host_ && ::IsWindow(host_->GetSafeHwnd())) {
        host_->EnableWindow(enabled ? TRUE : FALSE);
    }
}

int MRichEdit::SetControlFocus(int focus) {
    // Focus moves to the edit window only when focus is being given, the control is enabled, a
    // window exists or can be made, and the window does not already have focus.
    if (focus != 0 && enabled_ && EnsureWindow() && ::GetFocus() != host_->GetSafeHwnd()) {
        ::SetFocus(host_->GetSafeHwnd());
    }
    return MPanel::SetControlFocus(focus);
}

void MRichEdit::SetControlTitle(const wchar_t* title) {
    // The base class stores title_ first; that stored value is what goes to the window.
    MPanel::SetControlTitle(title);
    if (host_ && ::IsWindow(host_->GetSafeHwnd())) {
        host_->SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title_.c_str()));
    }
}

CString MRichEdit::GetControlTitle() const {
    // A live window holds the current text, including typing not yet reported through EN_CHANGE.
    if (host_ && ::IsWindow(host_->GetSafeHwnd())) {
        CString text;
        host_->GetWindowTextW(text);
        return text;
    }
    return title_;
}

LRESULT MRichEdit::TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // The window is created on demand; without one every message yields 0.
    if (!EnsureWindow()) {
        return 0;
    }
    return host_->SendMessageW(msg, wparam, lparam);
}

// Does nothing by default; a derived class can override it.
void MRichEdit::OnTxViewChanged() {}

bool MRichEdit::OnTxInput(UINT, WPARAM) {
    // Returns false so the edit window handles every key and wheel turn itself.
    return false;
}

void MRichEdit::OnTxNotify(UINT code) {
    switch (code) {
        case EN_CHANGE: {
            CString text;
            host_->GetWindowTextW(text);
            // MN_TEXTCHANGED is sent only when the window's text differs from title_; a change
            // that leaves them equal notifies nothing.
            if (text != title_) {
                title_ = text;
                SendMessageW(MN_TEXTCHANGED, 0, 0);
            }
            break;
        }
        case EN_SETFOCUS:
            focused_ = 1;
            SendMessageW(MN_EDITBEGIN, 0, 0);
            break;
        case EN_KILLFOCUS:
            focused_ = 0;
            SendMessageW(MN_EDITEND, 0, 0);
            break;
        default:
            break;
    }
}

void MRichEdit::GetSel(int& start, int& end) {
    DWORD s = 0;
    DWORD e = 0;
    // EM_GETSEL writes both ends through the pointers; without a window both stay 0.
    TxSendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

void MRichEdit::ReplaceSel(const wchar_t* text, int canUndo) {
    TxSendMessage(EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text));
}

void MRichEdit::SetReadOnly(int on) {
    // Stored so that EnsureWindow adds ES_READONLY to a rebuilt window.
    readOnly_ = on != 0 ? 1 : 0;
    if (host_) {
        host_->SendMessageW(EM_SETREADONLY, readOnly_, 0);
    }
}

void MRichEdit::SetLimitText(int limit) {
    // Stored so a rebuilt window gets the same limit through EM_LIMITTEXT.
    limit_ = limit;
    if (host_) {
        host_->SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(limit_), 0);
    }
}

void MRichEdit::SetColors(COLORREF back, COLORREF text) {
    back_ = back;
    text_ = text;
    // The old brush is freed, and the next colour request creates one from the new back_.
    if (brush_ != nullptr) {
        ::DeleteObject(brush_);
        brush_ = nullptr;
    }
    UpdateControl(1, 0);
    // The edit window repaints itself with the new colours; UpdateControl only redraws the
    // control's background.
    if (host_) {
        ::InvalidateRect(host_->GetSafeHwnd(), nullptr, FALSE);
    }
}

LRESULT MRichEdit::OnHostMessage(UINT msg, WPARAM wparam, LPARAM, bool* handled) {
    switch (msg) {
        case WM_KEYDOWN:
        case WM_MOUSEWHEEL:
            *handled = OnTxInput(msg, wparam);
            return 0;
        // A command reflected back to the edit window: EN_UPDATE goes to OnTxViewChanged and every
        // other code to OnTxNotify.
        case WM_COMMAND + OCM__BASE:
            *handled = true;
            if (HIWORD(wparam) == EN_UPDATE) {
                OnTxViewChanged();
            } else {
                OnTxNotify(HIWORD(wparam));
            }
            return 0;
        case WM_CTLCOLOREDIT + OCM__BASE:
        case WM_CTLCOLORSTATIC + OCM__BASE: {
            *handled = true;
            // The brush is created lazily and kept until the colours change; returning it paints
            // the edit window's background in back_.
            if (brush_ == nullptr) {
                brush_ = ::CreateSolidBrush(back_);
            }
            auto* dc = reinterpret_cast<HDC*>(wparam);
            dc->SetBkMode(TRANSPARENT);
            // Disabled text is drawn grey regardless of text_.
            dc->SetTextColor(enabled_ ? text_ : RGB(128, 128, 128));
            return reinterpret_cast<LRESULT>(brush_);
        }
        default:
            return 0;
    }
}

void MRichEdit::OnHostDestroyed() {
    // Focus is cleared because a destroyed window cannot hold it; with host_ empty, EnsureWindow
    // builds a new window.
    focused_ = 0;
    host_.reset();
}

// --- MEditEx ---

MEditEx::MEditEx(MObject* parent, UINT id, CRect rect, const wchar_t* text, int visible,
                 int enabled)
    : MRichEdit(parent, id, rect, text, visible, enabled) {
    // Wider margins than the default, leaving room for the skin's border around the edit window.
    SetInset(CRect(8, 6, 8, 6));
}

const wchar_t* MEditEx::GetClassNameW() const {
    return L"MEditEx";
}

void MEditEx::DrawControl(HDC& dc, CRect) {
    EnsureWindow();
    if (!GetUpdate() && BeginMemDC(dc)) {
        HDC& cache = MemDC();
        const CRect all(0, 0, rect_.Width(), rect_.Height());
        CRect text = TextArea();
        // TextArea is in window coordinates and the cache in control coordinates: rect_
        // (100,50,300,90) with inset 8,6 gives (108,56,292,84), which moves to (8,6,192,34).
        text.OffsetRect(-rect_.left, -rect_.top);
        if (image_ != nullptr) {
            // Disabled takes precedence over focus, and focus over hover. The state is then capped
            // at imageCount_ - 1, so a one-frame skin always uses frame 0.
            const int state = !enabled_ ? 3 : focus_ ? 2 : hover_ ? 1 : 0;
            Graphics g(cache);
            DrawNineGrid(g, image_, all, GetFrameRect(std::min(state, imageCount_ - 1)),
                         NineGridMargins::Uniform(4));
        }
        // The text area is filled with back_ so the skin's centre matches the edit window's
        // background.
        cache.FillSolidRect(text, back_);
    }
    CopyMemDC(dc);
}

int MEditEx::OnControlMouseMove(UINT, CPoint pt) {
    // Repaints only when the hover flag changes; returns whether the pointer is over the control.
    const int hover = rect_.PtInRect(pt) ? 1 : 0;
    if (hover != hover_) {
        hover_ = hover;
        UpdateControl(1, 0);
    }
    return hover;
}

void MEditEx::OnTxNotify(UINT code) {
    if (code == EN_SETFOCUS || code == EN_KILLFOCUS) {
        // The frame is redrawn for the new focus before the base class sends MN_EDITBEGIN or
        // MN_EDITEND.
        focus_ = code == EN_SETFOCUS ? 1 : 0;
        UpdateControl(1, 0);
    }
    MRichEdit::OnTxNotify(code);
}

// --- CLogonEdit ---

CLogonEdit::CLogonEdit(MObject* parent, UINT id, CRect rect, const wchar_t* text, int visible,
                       int enabled)
    : MEditEx(parent, id, rect, text, visible, enabled) {
    SetInset(CRect(6, 4, 6, 4));
}

const wchar_t* CLogonEdit::GetClassNameW() const {
    return L"CLogonEdit";
}

void CLogonEdit::SetFrameColors(COLORREF normal, COLORREF lit) {
    frame_ = normal;
    lit_ = lit;
    UpdateControl(1, 0);
}

void CLogonEdit::DrawControl(HDC& dc, CRect) {
    EnsureWindow();
    if (!GetUpdate() && BeginMemDC(dc)) {
        HDC& cache = MemDC();
        const CRect all(0, 0, rect_.Width(), rect_.Height());
        // The whole rectangle takes the frame colour and everything but a 1-pixel border is then
        // refilled with back_. The frame is lit only when the control is enabled and hovered or
        // focused.
        cache.FillSolidRect(all, enabled_ && (hover_ || focus_) ? lit_ : frame_);
        CRect inner = all;
        inner.DeflateRect(1, 1);
        cache.FillSolidRect(inner, back_);
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(MRichEdit)
LUMOUI_REGISTER_CONTROL(MEditEx)

}  // namespace LumoUI
