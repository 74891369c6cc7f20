/*
 * Draws a skinned text field and, while the user types, places a real edit window over its text
 * rectangle. The pointer, focus and key handlers move state_ (0 normal, 1 hover, 2 editing, 3
 * disabled) and buttonState_ for the inner button. Entering state 2 calls ShowEdit, which creates
 * the CEditWnd on first use, copies title_ into it and gives it the focus; HideEdit copies the
 * typed text back into title_ and hides the window. Drawing caches all four state frames side by
 * side in a memory DC, copies out the one for state_, then paints the inner button over it.
 * CalcTextRect stores the text rectangle that both drawing and EditWindowRect reuse, so a geometry
 * change must call it with 1 to refresh it.
 */
#include "lumoui/controls/m_edit.h"

#include "lumoui/controls/c_edit_wnd.h"
#include "lumoui/controls/edit_support.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/nine_grid.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// The cache holds four frames side by side, one per state, so a state change only copies a
// different frame.
constexpr int kStates = 4;
// The gap between the inner button and the control's right edge.
constexpr int kIconInset = 9;
// The space kept between the text and the inner button.
constexpr int kIconGap = 6;

// Centred text (1) is always a single line, even in a multi-line field; otherwise multi-line text
// wraps at words, and single-line text ends in an ellipsis and is right-aligned for 2 (0 is left).
unsigned TextFormat(UINT hAlign, bool multiLine) {
    if (hAlign == 1) {
        return DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX;
    }
    if (multiLine) {
        return DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
    }
    return DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX |
           (hAlign == 2 ? DT_RIGHT : 0);
}

}  // namespace

// A field created disabled starts in state 3. Its text is white 14-point Arial, left-aligned, and
// Tab reaches it; a null tip becomes empty.
MEdit::MEdit(MObject* parent, UINT id, CRect rect, const wchar_t* tip, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1), tip_(tip != nullptr ? tip : L"") {
    textColor_ = Color(0xFFFFFFFF);
    fontFace_ = L"Arial";
    fontSize_ = 14;
    hAlign_ = 0;
    tabStop_ = 1;
    state_ = enabled != 0 ? 0 : 3;
}

MEdit::~MEdit() {
    // The window goes with the object; its destruction no longer reaches this control.
    editWnd_.reset();
}

const wchar_t* MEdit::GetClassNameW() const {
    return L"MEdit";
}

// --- text ---

CString MEdit::GetEditText() const {
    // A shown edit window holds typed text not yet copied into title_, so it is read live; once
    // hidden or gone, title_ is current.
    if (editWnd_ && ::IsWindowVisible(editWnd_->GetSafeHwnd())) {
        return editWnd_->GetText();
    }
    return title_;
}

void MEdit::SetEditText(const wchar_t* text) {
    title_ = text != nullptr ? text : L"";
}

void MEdit::SetTipInfo(const wchar_t* tip) {
    tip_ = tip != nullptr ? tip : L"";
    UpdateControl(1, 0);
}

void MEdit::SetControlTitle(const wchar_t* title) {
    const CString text = title != nullptr ? title : L"";
    // An unchanged title returns without a repaint. A new one is also pushed into an existing edit
    // window, so the next editing starts from it.
    if (text == title_) {
        return;
    }
    title_ = text;
    if (editWnd_ && ::IsWindow(editWnd_->GetSafeHwnd())) {
        editWnd_->SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title_.c_str()));
    }
    UpdateControl(1, 0);
}

CString MEdit::GetControlTitle() const {
    // Reading the title ends the editing, so that it holds what was typed.
    const_cast<MEdit*>(this)->HideEdit();
    return title_;
}

// --- states and input ---

void MEdit::SetState(int state) {
    if (state_ != state) {
        state_ = state;
        UpdateControl(0, 0);
    }
}

bool MEdit::OverInnerButton(CPoint pt) const {
    return ShowingInnerButton() && iconRect_.PtInRect(pt);
}

// A disabled field, or one being edited (state 2), ignores movement, so hover never replaces the
// editing frame. Inside, the state is 1, and the button is hovered when the point is over it;
// outside, both reset. It repaints only on a change.
int MEdit::OnControlMouseMove(UINT, CPoint pt) {
    if (!enabled_ || state_ == 2) {
        return 0;
    }
    const int oldState = state_;
    const int oldButton = buttonState_;
    if (rect_.PtInRect(pt)) {
        state_ = 1;
        buttonState_ = OverInnerButton(pt) ? 1 : 0;
    } else {
        state_ = 0;
        buttonState_ = 0;
    }
    if (oldState != state_ || oldButton != buttonState_) {
        UpdateControl(0, 0);
    }
    return 1;
}

// A press on the inner button ends any editing and notifies MN_ITEMPRESSED without entering state
// 2. Anywhere else it starts editing; ShowEdit sends MN_EDITBEGIN before MN_PRESSED goes out here.
int MEdit::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_ || !rect_.PtInRect(pt)) {
        return 0;
    }
    const int oldState = state_;
    const int oldButton = buttonState_;
    if (OverInnerButton(pt)) {
        buttonState_ = 2;
        HideEdit();
        SendMessageW(MN_ITEMPRESSED, 0, 0);
    } else {
        state_ = 2;
        ShowEdit();
        SendMessageW(MN_PRESSED, 0, 0);
    }
    if (oldState != state_ || oldButton != buttonState_) {
        UpdateControl(0, 0);
    }
    return 1;
}

// A release inside that ends a press (state 2) drops to hover and counts as a click. Over the
// inner button, it also ends editing and notifies MN_BUTTONCLICKED. A release outside resets both
// states without a click.
int MEdit::OnControlLButtonUp(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    const int oldState = state_;
    const int oldButton = buttonState_;
    bool clicked = false;
    if (rect_.PtInRect(pt)) {
        if (OverInnerButton(pt)) {
            buttonState_ = 1;
            HideEdit();
            SendMessageW(MN_BUTTONCLICKED, 0, 0);
        } else {
            buttonState_ = 0;
        }
        if (state_ == 2) {
            state_ = 1;
            clicked = true;
        }
    } else {
        state_ = 0;
        buttonState_ = 0;
    }
    // A click always changes state_ from 2 to 1, so this early return never swallows MN_CLICKED.
    if (oldState == state_ && oldButton == buttonState_) {
        return 1;
    }
    UpdateControl(0, 0);
    if (clicked) {
        SendMessageW(MN_CLICKED, 0, 0);
    }
    return 1;
}

// Gaining the focus starts editing and losing it ends editing. The result is 1 only when state_
// changed: a hovered field (1) losing the focus gives 1, a normal one (0) gives 0.
int MEdit::SetControlFocus(int focus) {
    if (!enabled_) {
        return 0;
    }
    const int old = state_;
    if (focus != 0) {
        state_ = 2;
        ShowEdit();
    } else {
        state_ = 0;
        HideEdit();
    }
    if (old == state_) {
        return 0;
    }
    UpdateControl(1, 0);
    return 1;
}

void MEdit::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Disabling ends editing first, so the typed text is kept in title_. The state is then reset
    // to 0 or 3, dropping any hover.
    if (!enabled) {
        HideEdit();
    }
    state_ = enabled ? 0 : 3;
    UpdateControl(0, 0);
}

void MEdit::SetControlVisible(int visible) {
    MControlFont::SetControlVisible(visible);
    if (!visible) {
        HideEdit();
    }
}

// Space without modifiers while editing reports a press and a click. The accelerator key with
// exactly its modifiers is claimed (1) without a notification; every other key gives 0.
int MEdit::OnControlKeyDown(UINT vk, UINT, UINT modifier) {
    if (vk == VK_SPACE && modifier == 0 && focused_) {
        SendMessageW(MN_PRESSED, 0, 0);
        SendMessageW(MN_CLICKED, 0, 0);
        return 1;
    }
    return accelVk_ != 0 && vk == accelVk_ && modifier == accelModifier_ ? 1 : 0;
}

// --- geometry ---

void MEdit::SetControlRect(CRect rect) {
    // The icon and the computed text rectangle follow the new rectangle, but one set by
    // SetTextRect stays. An existing edit window is moved to match.
    MControlFont::SetControlRect(rect);
    PlaceIcon();
    if (!textRectSet_) {
        CalcTextRect(1);
    }
    if (editWnd_ && ::IsWindow(editWnd_->GetSafeHwnd())) {
        editWnd_->MoveWindow(EditWindowRect());
    }
}

void MEdit::OnPositionChange() {
    // Only a shown edit window over a layered dialog moves, keeping its size. Its rectangle is in
    // screen coordinates there, while otherwise it is in the dialog's client pixels, which a move
    // of the window leaves unchanged.
    if (editWnd_ && edit_support::IsLayered(manager_) &&
        ::IsWindowVisible(editWnd_->GetSafeHwnd())) {
        editWnd_->SetWindowPos(nullptr, EditWindowRect().left, EditWindowRect().top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MEdit::PlaceIcon() {
    if (!ShowingInnerButton()) {
        iconRect_ = CRect();
        return;
    }
    // The button is centred vertically and ends kIconInset from the right. For a rect of
    // (0,0,200,30) and a 16×16 icon: top (30-16)/2 = 7, giving (175,7,191,23).
    const int top = rect_.top + (rect_.Height() - iconHeight_) / 2;
    iconRect_ = CRect(rect_.right - iconWidth_ - kIconInset, top, rect_.right - kIconInset,
                      top + iconHeight_);
}

void MEdit::SetTextRect(CRect rect) {
    // Setting both flags makes CalcTextRect return this rectangle from now on, whatever
    // `recompute` is.
    textRect_ = rect;
    textRectSet_ = 1;
    textRectStored_ = 1;
}

CRect MEdit::CalcTextRect(int recompute) {
    // A stored rectangle is reused unless recompute is 1. A single-line rect of (0,0,200,30) at
    // size 12 is inset 8 on each side and gets a height of 18, centred: (8,6,192,24). A 16-wide
    // inner button then takes 16+6 more, so right = 170.
    if (textRectSet_ || (textRectStored_ && recompute != 1)) {
        return textRect_;
    }
    CRect text = rect_;
    if (multiLine_) {
        text.DeflateRect(6, 5);
    } else {
        text.DeflateRect(8, 0);
        const int height = fontSize_ == 10 ? 14 : fontSize_ == 12 ? 18 : fontSize_;
        text.top = rect_.top + (rect_.Height() - height) / 2;
        text.bottom = text.top + height;
    }
    if (ShowingInnerButton()) {
        text.right -= iconWidth_ + kIconGap;
    }
    textRect_ = text;
    textRectStored_ = 1;
    return textRect_;
}

CRect MEdit::EditWindowRect() {
    CRect rect = CalcTextRect(0);
    // An empty text rectangle falls back to the control inset by 6; a single-line field is then
    // font size + 2 pixels tall, centred. edit_support::Placement turns the result into the
    // coordinates the edit window is placed in.
    if (rect.IsRectEmpty()) {
        rect = rect_;
        rect.DeflateRect(6, multiLine_ ? 6 : 0);
        if (!multiLine_) {
            const int height = fontSize_ + 2;
            rect.top = rect_.top + (rect_.Height() - height) / 2;
            rect.bottom = rect.top + height;
        }
    }
    return edit_support::Placement(manager_, rect);
}

// --- fonts and colours ---

const Font& MEdit::GetDefaultFont() {
    // A function-local static, built on the first call and shared by every MEdit.
    static const Font font(L"Sans", 12.0f);
    return font;
}

const Font& MEdit::GetEditFont() {
    // The font is built on first use, when editFont_ tests false.
    if (!editFont_) {
        SetEditFont();
    }
    return editFont_;
}

void MEdit::SetEditFont() {
    // Only the bold, italic and underline bits of fontStyle_ are kept. A live edit window gets the
    // new font at once, with the redraw flag set.
    const int style = fontStyle_ & (FontStyleBold | FontStyleItalic | FontStyleUnderline);
    editFont_ = edit_support::EmFont(fontFace_, fontSize_, style);
    if (editWnd_ && ::IsWindow(editWnd_->GetSafeHwnd())) {
        editWnd_->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(&editFont_), TRUE);
    }
}

void MEdit::SetEditFont(const wchar_t* face, int size, int bold, int underline, int italic) {
    // A null face keeps the current one; the size and style are always replaced.
    if (face != nullptr) {
        fontFace_ = face;
    }
    fontSize_ = size;
    fontStyle_ = (bold ? FontStyleBold : 0) | (underline ? FontStyleUnderline : 0) |
                 (italic ? FontStyleItalic : 0);
    SetEditFont();
}

COLORREF MEdit::GetEditTextColor() const {
    return textColor_.ToCOLORREF();
}

int MEdit::SetIconImage(const wchar_t* skinRelativePath, int count) {
    std::unique_ptr<Image> image;
    // A null or empty path, a count of 0 or less, a failed load, or an image narrower than count
    // pixels all remove the inner button and return 0. Frames are laid side by side: a 64-wide
    // image with count 4 gives four 16-wide frames.
    if (skinRelativePath != nullptr && skinRelativePath[0] != 0 && count > 0) {
        image = MRender::LoadImageFromFile(GetSkinFolder() + skinRelativePath);
    }
    if (!image || image->GetWidth() < count) {
        icon_.reset();
        PlaceIcon();
        return 0;
    }
    icon_ = std::move(image);
    iconCount_ = count;
    iconWidth_ = icon_->GetWidth() / count;
    iconHeight_ = icon_->GetHeight();
    PlaceIcon();
    CalcTextRect(1);
    UpdateControl(1, 0);
    return 1;
}

// --- the edit window ---

void MEdit::SetEditWindow(std::unique_ptr<CEditWnd> window) {
    // Any previous edit window object owned here is destroyed as the new one takes its place.
    editWnd_ = std::move(window);
}

void MEdit::OnEditWindowDestroyed() {
    // With no edit window left covering it, the repaint shows title_ in the field itself.
    focused_ = 0;
    UpdateControl(1, 0);
    // The window is gone: its object goes now; it does nothing more once this returns.
    editWnd_.reset();
}

bool MEdit::CreateEditWindow() {
    // Needs a manager with a live paint window. The edit window's object is adopted into editWnd_
    // only after its window is created, so a failure keeps nothing.
    if (manager_ == nullptr || !::IsWindow(manager_->GetPaintWnd())) {
        return false;
    }
    // Multi-line fields wrap and scroll vertically; single-line fields scroll horizontally.
    DWORD styles = multiLine_ ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
    if (hAlign_ == 1) {
        styles |= ES_CENTER;
    } else if (hAlign_ == 2) {
        styles |= ES_RIGHT;
    }
    if (password_) {
        styles |= ES_PASSWORD;
    }
    auto window = std::make_unique<CEditWnd>(this);
    const HWND hwnd =
        window->Create(manager_->GetPaintWnd(), L"", edit_support::WindowStyle(manager_, styles),
                       edit_support::WindowExStyle(manager_), EditWindowRect());
    if (hwnd == nullptr) {
        return false;
    }
    editWnd_ = std::move(window);
    // No redraw is asked for, as the window is not shown yet.
    editWnd_->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(&GetEditFont()), FALSE);
    editWnd_->SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(limit_), 0);
    if (password_) {
        editWnd_->SendMessageW(EM_SETPASSWORDCHAR, passwordChar_, 0);
    }
    editWnd_->SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title_.c_str()));
    // Clearing the modify flag stops the copied-in title from counting as a change made by the
    // user.
    editWnd_->SendMessageW(EM_SETMODIFY, FALSE, 0);
    editWnd_->SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 3));
    editWnd_->EnableWindow(enabled_ ? TRUE : FALSE);
    editWnd_->SendMessageW(EM_SETREADONLY, readOnly_ ? TRUE : FALSE, 0);
    if (numberOnly_) {
        editWnd_->ModifyStyle(0, ES_NUMBER);
    }
    editWnd_->SendMessageW(EM_SETSEL, 0, -1);
    return true;
}

void MEdit::ShowEdit() {
    // Read-only or disabled fields never edit. A field already editing returns, so a second press
    // keeps the caret and text.
    if (readOnly_ || !enabled_) {
        return;
    }
    if (focused_ && editWnd_ && ::IsWindowVisible(editWnd_->GetSafeHwnd())) {
        return;  // already editing: the text and caret stay as they are
    }
    // A missing or destroyed window is recreated. An existing one is moved to the current
    // rectangle and gets the limit again, since SetLimitText only stores the value.
    if (!editWnd_ || !::IsWindow(editWnd_->GetSafeHwnd())) {
        editWnd_.reset();
        if (!CreateEditWindow()) {
            return;
        }
    } else {
        editWnd_->MoveWindow(EditWindowRect());
        editWnd_->SendMessageW(EM_LIMITTEXT, static_cast<WPARAM>(limit_), 0);
    }
    CEditWnd* window = editWnd_.get();
    const HWND hwnd = window->GetSafeHwnd();
    window->SendMessageW(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title_.c_str()));
    ::ShowWindow(hwnd, edit_support::IsLayered(manager_) ? SW_SHOW : SW_SHOWNA);
    window->SetShown(1);
    // The selection runs from the text's length to the end, so it is empty and the caret sits
    // after the last character.
    window->SendMessageW(EM_SETSEL, title_.size(), -1);
    focused_ = 1;
    ::SetFocus(hwnd);
    SendMessageW(MN_EDITBEGIN, 0, 0);
}

void MEdit::HideEdit() {
    // focused_ is cleared even when no window is shown. MN_EDITEND goes out only when a shown
    // window is hidden, and a repaint happens only when the typed text differs from title_.
    focused_ = 0;
    if (!editWnd_ || !::IsWindowVisible(editWnd_->GetSafeHwnd())) {
        return;
    }
    const CString text = editWnd_->GetText();
    if (text != title_) {
        title_ = text;
        UpdateControl(1, 0);
    }
    edit_support::Hide(editWnd_->GetSafeHwnd(),
                       manager_ != nullptr ? manager_->GetPaintWnd() : nullptr);
    if (editWnd_) {
        editWnd_->SetShown(0);
    }
    SendMessageW(MN_EDITEND, 0, 0);
}

int MEdit::IsEditFocused() const {
    // 1 only when the window exists, is visible and holds the keyboard focus.
    if (!editWnd_) {
        return 0;
    }
    const HWND hwnd = editWnd_->GetSafeHwnd();
    return ::IsWindowVisible(hwnd) && ::GetFocus() == hwnd ? 1 : 0;
}

// --- drawing ---

void MEdit::DrawControl(HDC& dc, CRect) {
    const int width = rect_.Width();
    const int height = rect_.Height();
    // A control with no width or height draws nothing.
    if (width <= 0 || height <= 0) {
        return;
    }
    // When GetUpdate() is false the cache is rebuilt. Each frame starts from the background
    // already in dc under the control, then gets that state's skin frame (capped at imageCount_-1)
    // as a nine-grid with frameCorner_ corners, then the text. A width of 100 gives a 400-wide
    // cache.
    if (!GetUpdate()) {
        UpdateMemDC(dc, width * kStates, height);
        HDC& cache = MemDC();
        const CRect text = CalcTextRect(0);
        const bool showTip = title_.empty();
        // The tip shows while the title is empty and is never masked. A password shows one
        // passwordChar_ per character of the title.
        CString shown = showTip ? tip_ : title_;
        if (!showTip && password_) {
            shown.assign(title_.size(), passwordChar_);
        }
        const COLORREF textColor = GetEditTextColor();
        for (int state = 0; state < kStates; ++state) {
            const int x = state * width;
            cache.BitBlt(x, 0, width, height, dc, rect_.left, rect_.top);
            if (image_ != nullptr) {
                Graphics g(cache);
                DrawNineGrid(g, image_, CRect(x, 0, x + width, height),
                             GetFrameRect(std::min(state, imageCount_ - 1)),
                             NineGridMargins::Uniform(frameCorner_));
            }
            if (shown.empty()) {
                continue;
            }
            cache.SelectFont(GetEditFont());
            cache.SetBkMode(TRANSPARENT);
            // The tip, and any text in the disabled frame, are drawn grey.
            cache.SetTextColor(showTip || state == 3 ? kTipColor : textColor);
            CRect place = text;
            // The text rectangle is in window coordinates; this moves it into its frame. With
            // rect_.left 50, text left 58, width 100 and frame 2: 58+200-50 = 208.
            place.OffsetRect(x - rect_.left, -rect_.top);
            const int saved = cache.SaveDC();
            // The clip keeps long text from spilling into the next frame.
            cache.IntersectClipRect(CRect(x, 0, x + width, height));
            cache.DrawText(shown, place, TextFormat(hAlign_, multiLine_ != 0));
            cache.RestoreDC(saved);
        }
    }
    // Copies the frame for state_ from x = state × width; states past 3 use frame 3.
    CopyMemDC(dc, std::min(state_, kStates - 1) * width);
    // The inner button is not cached: it is drawn on every paint from buttonState_, with the frame
    // capped at iconCount_-1.
    if (ShowingInnerButton()) {
        Graphics g(dc);
        const int frame = std::min(buttonState_, iconCount_ - 1);
        g.DrawImage(icon_.get(), iconRect_,
                    CRect(frame * iconWidth_, 0, (frame + 1) * iconWidth_, iconHeight_));
    }
}

LUMOUI_REGISTER_CONTROL(MEdit)

}  // namespace LumoUI
