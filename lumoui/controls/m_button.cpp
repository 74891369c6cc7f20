/*
 * Paints the push button from one cached memory image that holds all four looks side by side. On
 * each paint it copies the slice for the current state. The title is laid out through CachedText
 * and drawn into every slice. SetIconImage, SetFrameSize and SetTextRect call MarkStale, so the
 * next paint rebuilds the cache.
 */
#include "lumoui/controls/m_button.h"

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/toolkit_folders.h"

namespace LumoUI {

namespace {

constexpr ARGB kDisabledText = 0xFF808080;

}  // namespace

MButton::MButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                 int enabled)
    : PushControl(parent, id, rect, title, visible, enabled) {
    hAlign_ = 1;
}

MButton::~MButton() = default;

int MButton::SetIconImage(const wchar_t* path, int count) {
    icon_ = path != nullptr ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr;
    MarkStale();
    if (icon_ == nullptr) {
        iconWidth_ = iconHeight_ = 0;
        return 0;
    }
    // A count below 1 is treated as 1. A 64-pixel-wide strip of 4 frames gives 16-pixel-wide
    // icons.
    iconCount_ = count < 1 ? 1 : count;
    iconWidth_ = icon_->GetWidth() / iconCount_;
    iconHeight_ = icon_->GetHeight();
    return 1;
}

void MButton::SetFrameSize(int corner) {
    corner = corner < 0 ? 0 : corner;
    if (corner != corner_) {
        corner_ = corner;
        MarkStale();
    }
}

void MButton::SetTextRect(CRect rect) {
    if (rect != textRect_) {
        textRect_ = rect;
        MarkStale();
    }
}

void MButton::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    // The four slices are redrawn only when GetUpdate reports zero, which is the state MarkStale
    // leaves.
    if (!GetUpdate() && BeginStateMemDC(dc, kStates)) {
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        const CRect area = textRect_.IsRectEmpty() ? CRect(0, 0, w, h) : textRect_;
        const Font font = ControlTextFont(*this);
        const TextLayout& title = text_.Get(
            g, title_, font, RectF(area),
            MakeStringFormat(kSingleLineFormat, StringAlignmentCenter, StringAlignmentCenter));
        for (int i = 0; i < kStates; ++i) {
            g.SetClip(CRect(i * w, 0, (i + 1) * w, h));  // nothing spills into the next look
            const CRect frame = StripFrame(image_, GetImageSize(), i);
            if (!frame.IsRectEmpty()) {
                DrawFrameNineGrid(g, manager_, image_, frame, CRect(i * w, 0, (i + 1) * w, h),
                                  corner_);
            }
            // The pressed look (slice 2) draws the title one pixel right and down. The disabled
            // look (slice 3) uses grey instead of textColor_.
            const int shift = i == 2 ? 1 : 0;
            g.DrawTextLayout(title, i == 3 ? Color(kDisabledText) : textColor_,
                             PointF(static_cast<float>(i * w + shift), static_cast<float>(shift)));
        }
    }
    // Only this copy depends on state_, so hover and press changes never redraw the cache. For
    // example, state 1 on an 80-pixel-wide button copies from x 80.
    CopyMemDC(dc, state_ * w);
}

LUMOUI_REGISTER_CONTROL(MButton)

}  // namespace LumoUI
