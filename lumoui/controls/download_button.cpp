/*
 * Draws a push button whose looks are built once into a memory strip with one slice per state,
 * then copies the slice for the current state. Each slice holds the skin frame, an optional
 * progress band, the icon and the title. SetDownloadProcess stores a clamped percent and repaints
 * only on a change. The percent sets both the band width and the percentage added to the title.
 */
#include "lumoui/controls/download_button.h"

#include <algorithm>

#include "lumoui/base/format.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr ARGB kDisabledText = 0xFF808080;
constexpr int kBandInset = 2;

}  // namespace

DownloadButton::DownloadButton(MObject* parent, UINT id, CRect rect, const wchar_t* title,
                               int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

// Out-of-range input is clamped, so 150 is stored as 100 and -5 as 0. An unchanged value asks for
// no repaint.
void DownloadButton::SetDownloadProcess(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent != percent_) {
        percent_ = percent;
        UpdateControl(1, 0);
    }
}

void DownloadButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    // The strip is rebuilt only when GetUpdate() is false and the memory DC for kStates slices
    // opens. In every case the slice for state_ is copied at the end.
    if (!GetUpdate() && BeginStateMemDC(dc, kStates)) {
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        // At exactly 0 or 100 there is neither band nor percentage. At 42 the title reads "<title>
        // 42%".
        const bool loading = percent_ > 0 && percent_ < 100;
        const CString title = loading ? Format(L"%s %d%%", title_.c_str(), percent_) : title_;
        // With a 16-pixel icon the text box starts at 8 + 16 + 6 = 30 and is left-aligned. Without
        // an icon it spans the whole width and is centred.
        const int textLeft = icon_ != nullptr ? kIconLeft + iconWidth_ + kIconGap : 0;
        const TextLayout& text = text_.Get(
            g, title, ControlTextFont(*this),
            RectF(static_cast<float>(textLeft), 0, static_cast<float>(w - textLeft),
                  static_cast<float>(h)),
            MakeStringFormat(kSingleLineFormat,
                             icon_ != nullptr ? StringAlignmentNear : StringAlignmentCenter,
                             StringAlignmentCenter));
        for (int i = 0; i < kStates; ++i) {
            const CRect slice(i * w, 0, (i + 1) * w, h);
            g.SetClip(slice);
            const CRect frame = StripFrame(image_, GetImageSize(), i);
            if (!frame.IsRectEmpty()) {
                DrawFrameNineGrid(g, manager_, image_, frame, slice, corner_);
            }
            if (loading) {
                // The band is inset 2 pixels on every side. With w = 104 the full run is 100, so
                // 50% fills 50 pixels.
                const int full = w - 2 * kBandInset;
                g.FillRectangle(Color(kBandColor),
                                CRect(i * w + kBandInset, kBandInset,
                                      i * w + kBandInset + full * percent_ / 100, h - kBandInset));
            }
            if (icon_ != nullptr) {
                g.DrawImage(
                    icon_.get(),
                    CRect(i * w + kIconLeft, (h - iconHeight_) / 2, i * w + kIconLeft + iconWidth_,
                          (h - iconHeight_) / 2 + iconHeight_),
                    CRect(0, 0, iconWidth_, iconHeight_));
            }
            // Slice 2 moves the title one pixel right and down, and slice 3 draws it grey.
            const int shift = i == 2 ? 1 : 0;
            g.DrawTextLayout(text, i == 3 ? Color(kDisabledText) : textColor_,
                             PointF(static_cast<float>(i * w + shift), static_cast<float>(shift)));
        }
    }
    // Slices are w wide, so state_ picks the source offset state_ * w.
    CopyMemDC(dc, state_ * w);
}

LUMOUI_REGISTER_CONTROL(DownloadButton)

}  // namespace LumoUI
