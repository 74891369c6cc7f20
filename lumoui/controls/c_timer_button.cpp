/*
 * Counts ten seconds on a 100 ms window timer. SetRun records the start tick and sets the timer.
 * Each tick either ends the count or redraws when the whole seconds left have changed. The end of
 * the count, or a click, stops the timer and sends MN_CLICKED. While it runs, the title gains the
 * seconds left, and each of the four state cells gets the nine-grid frame and that text.
 */
#include "lumoui/controls/c_timer_button.h"

#include <string>

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

constexpr UINT kTimerKey = 1;
constexpr UINT kTickMs = 100;
constexpr int kCorner = 8;

}  // namespace

CTimerButton::CTimerButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                           int enabled)
    : PushControl(parent, id, rect, title, visible, enabled) {
    hAlign_ = 1;
}

int CTimerButton::SetRun(int run) {
    if (run == 0) {
        if (running_) {
            running_ = false;
            manager_->KillTimer(this, kTimerKey);
            UpdateControl(1, 0);
        }
        return 0;
    }
    // The window timer needs the paint window to exist.
    if (manager_ == nullptr || !::IsWindow(manager_->GetPaintWnd())) {
        return 0;
    }
    // Calling it while running restarts the count from ten and keeps the timer already set.
    start_ = ::GetTickCount64();
    if (!running_ && manager_->SetTimer(this, kTimerKey, kTickMs) == 0) {
        return 0;
    }
    running_ = true;
    UpdateControl(1, 0);
    return 1;
}

int CTimerButton::GetSecondsLeft() const {
    if (!running_) {
        return 0;
    }
    const uint64_t elapsed = ::GetTickCount64() - start_;
    const uint64_t total = kSeconds * 1000ULL;
    // After 2300 ms, 7700 ms are left and rounding up shows 8; after 9999 ms it shows 1.
    return elapsed >= total ? 0 : static_cast<int>((total - elapsed + 999) / 1000);
}

int CTimerButton::OnControlTimer() {
    if (!running_) {
        return 0;
    }
    if (::GetTickCount64() - start_ >= kSeconds * 1000ULL) {
        // Stopped before notifying, so the receiver sees it stopped and the next paint shows the
        // plain title.
        SetRun(0);
        SendMessageW(MN_CLICKED, 0, 0);
        return 1;
    }
    // Ticks come ten times a second, but the image is rebuilt only when the shown seconds change.
    if (GetSecondsLeft() != shown_) {
        UpdateControl(1, 0);
        return 1;
    }
    return 0;
}

void CTimerButton::OnClick() {
    SetRun(0);
    SendMessageW(MN_CLICKED, 0, 0);
}

CString CTimerButton::Text() const {
    if (!running_) {
        return title_;
    }
    return title_ + L"(" + std::to_wstring(GetSecondsLeft()) + L"s)";
}

void CTimerButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    if (!GetUpdate() && BeginStateMemDC(dc, 4)) {
        // Set to -1 while stopped, so a started count always differs and is drawn.
        shown_ = running_ ? GetSecondsLeft() : -1;
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        const TextLayout& text =
            text_.Get(g, Text(), ControlTextFont(*this),
                      RectF(0, 0, static_cast<float>(w), static_cast<float>(rect_.Height())),
                      MakeStringFormat(kSingleLineFormat, HorizontalAlignment(hAlign_),
                                       VerticalAlignment(vAlign_)));
        for (int i = 0; i < 4; ++i) {
            const CRect frame = StripFrame(image_, GetImageSize(), i);
            if (!frame.IsRectEmpty()) {
                DrawFrameNineGrid(g, manager_, image_, frame,
                                  CRect(i * w, 0, (i + 1) * w, rect_.Height()), kCorner);
            }
            // Cell 3, the disabled state, gets grey text.
            g.DrawTextLayout(text, i == 3 ? Color(0xFE808080) : textColor_,
                             PointF(static_cast<float>(i * w), 0));
        }
    }
    CopyMemDC(dc, state_ * w);
}

LUMOUI_REGISTER_CONTROL(CTimerButton)

}  // namespace LumoUI
