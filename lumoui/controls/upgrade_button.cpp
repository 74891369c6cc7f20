/*
 * A push button that paints all four of its states side by side into one memory buffer and copies
 * out the slice of the current state. Each slice gets the skin frame of that index and the centred
 * title: state 2 is shifted a pixel and state 3 is grey. While the status is nonzero, each slice
 * also gets a red disc with "1" at its top-right corner. Status and hover changes ask for a
 * repaint.
 */
#include "lumoui/controls/upgrade_button.h"

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr ARGB kDisabledText = 0xFF808080;
constexpr float kBadgeFontSize = 8;

}  // namespace

UpgradeButton::UpgradeButton(MObject* parent, UINT id, CRect rect, const wchar_t* title,
                             int visible, int enabled)
    : PushControl(parent, id, rect, title, visible, enabled) {
    hAlign_ = 1;
}

void UpgradeButton::SetUpgradeStatus(int status) {
    if (status != status_) {
        status_ = status;
        // Repaints only when the status really changes.
        UpdateControl(1, 0);
    }
}

int UpgradeButton::OnControlMouseMove(UINT, CPoint pt) {
    // While disabled or in state 2, hover is left as it is. Otherwise the 1 returned means
    // ShowState changed the state.
    if (!enabled_ || state_ == 2) {
        return 0;
    }
    return ShowState(rect_.PtInRect(pt) ? 1 : 0) ? 1 : 0;
}

void UpgradeButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    // The strip is rebuilt only when GetUpdate() reports false. BeginStateMemDC first copies the
    // background under the control into each of the four slices.
    if (!GetUpdate() && BeginStateMemDC(dc, kStates)) {
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        const TextLayout& title = text_.Get(
            g, title_, ControlTextFont(*this),
            RectF(0, 0, static_cast<float>(w), static_cast<float>(h)),
            MakeStringFormat(kSingleLineFormat, StringAlignmentCenter, StringAlignmentCenter));
        const FontFamily* family = GetFontFamily(fontFace_.c_str());
        const Font badgeFont = family != nullptr ? Font(*family, kBadgeFontSize) : Font();
        const StringFormat badgeFormat =
            MakeStringFormat(kSingleLineFormat, StringAlignmentCenter, StringAlignmentCenter);
        for (int i = 0; i < kStates; ++i) {
            const CRect slice(i * w, 0, (i + 1) * w, h);
            g.SetClip(slice);
            const CRect frame = StripFrame(image_, GetImageSize(), i);
            if (!frame.IsRectEmpty()) {
                // A frame exactly the slice's size, such as 60x24 frames on a 60x24 button, is
                // copied as it is. Any other size is stretched with 8-pixel corners.
                if (frame.Size() == slice.Size()) {
                    g.DrawImage(image_, slice, frame);
                } else {
                    DrawFrameNineGrid(g, manager_, image_, frame, slice, kCorner);
                }
            }
            const int shift = i == 2 ? 1 : 0;
            g.DrawTextLayout(title, i == 3 ? Color(kDisabledText) : textColor_,
                             PointF(static_cast<float>(i * w + shift), static_cast<float>(shift)));
            if (status_ != 0) {
                // Antialiasing is on only for the disc, and the previous mode is restored
                // afterwards.
                const SmoothingMode smoothing = g.GetSmoothingMode();
                g.SetSmoothingMode(SmoothingModeAntiAlias);
                g.FillEllipse(Color(kBadgeColor), RectF(static_cast<float>(i * w + w - kBadgeSize),
                                                        0, kBadgeSize, kBadgeSize));
                g.SetSmoothingMode(smoothing);
                g.DrawString(L"1", badgeFont,
                             RectF(static_cast<float>(i * w + w - 15), 1, kBadgeSize, kBadgeSize),
                             badgeFormat, textColor_);
            }
        }
    }
    // Picks the current state's slice: state 2 on a 60-pixel-wide button starts at x 120.
    CopyMemDC(dc, state_ * w);
}

LUMOUI_REGISTER_CONTROL(UpgradeButton)

}  // namespace LumoUI
