/*
 * Tracks the caret's rectangle, owner and blink state for one paint manager and repaints through
 * it. Moving or sizing invalidates the old and new places, Show starts or kills the window's blink
 * timer, each tick flips the visible phase, and Draw fills the rectangle only in that phase. Both
 * the tick and Draw stop the blinking once the caret can no longer be seen.
 */
#include "lumoui/core/toolkit_caret.h"

#include "lumoui/core/m_control_font.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

// Just below opaque; the colour's own alpha is dropped in favour of this one.
constexpr int kCaretAlpha = 0xFE;

}  // namespace

void ToolkitCaret::Invalidate(CRect rect) {
    if (!rect.IsRectEmpty()) {
        manager_.InvalidateRect(rect, FALSE);
    }
}

void ToolkitCaret::Create(int width, int height) {
    const CRect old = rect_;
    rect_ = CRect(rect_.left, rect_.top, rect_.left + width, rect_.top + height);
    Invalidate(old);
    Invalidate(rect_);
}

void ToolkitCaret::SetPos(MControl* owner, int x, int y) {
    const CRect old = rect_;
    owner_ = owner;
    rect_ = CRect(x, y, x + rect_.Width(), y + rect_.Height());
    Invalidate(old);
    Invalidate(rect_);
}

void ToolkitCaret::Show(int show) {
    const HWND hwnd = manager_.GetPaintWnd();
    if (show) {
        shown_ = true;
        visiblePhase_ = true;
        if (hwnd != nullptr) {
            ::SetTimer(hwnd, kBlinkTimer, ::GetCaretBlinkTime(), nullptr);
        }
    } else {
        shown_ = false;
        visiblePhase_ = false;
        if (hwnd != nullptr) {
            ::KillTimer(hwnd, kBlinkTimer);
        }
    }
    Invalidate(rect_);
}

bool ToolkitCaret::CanBeSeen() const {
    const HWND hwnd = manager_.GetPaintWnd();
    return owner_ != nullptr && owner_->IsFocused() && hwnd != nullptr && ::GetFocus() == hwnd;
}

void ToolkitCaret::OnTimer() {
    // A window that is hidden or has lost the focus is not painted, so the paint pass would
    // never stop the blinking: the tick stops it by the same rule.
    const HWND hwnd = manager_.GetPaintWnd();
    if (!CanBeSeen() || !::IsWindowVisible(hwnd) || ::IsIconic(hwnd)) {
        Show(0);
        return;
    }
    // Each tick flips the phase: with a blink time of 500 ms the caret is seen for 500 ms, then
    // hidden for 500 ms.
    visiblePhase_ = !visiblePhase_;
    Invalidate(rect_);
}

void ToolkitCaret::Forget(MControl* control) {
    if (owner_ == control) {
        owner_ = nullptr;
        // Only a shown caret needs its timer killed and its place repainted.
        if (shown_) {
            Show(0);
        }
    }
}

void ToolkitCaret::Draw(HDC& dc) {
    if (!shown_) {
        return;
    }
    if (!CanBeSeen()) {
        Show(0);
        return;
    }
    if (!visiblePhase_) {
        return;
    }
    // White when the owner is not an MControlFont.
    Color color(0xFFFFFFFF);
    if (const auto* font = dynamic_cast<const MControlFont*>(owner_)) {
        color = font->GetTextColor();
    }
    Graphics(dc).FillRectangle(Color(kCaretAlpha, color.GetR(), color.GetG(), color.GetB()), rect_);
}

}  // namespace LumoUI
