/*
 * Maps an integer value between min_ and max_ to a thumb position along the slider's width minus
 * the thumb's width, and maps a mouse x back to a value. LayoutThumb rebuilds thumb_, the hit-test
 * rectangle in window coordinates, after any change to the value, range, rectangle or thumb image.
 * DrawControl computes the same offset again relative to the control. state_ drives the mouse
 * handling: a press that lands on the thumb starts a drag (2), moves during a drag call
 * MoveThumbPos, and the release goes back to 1 or 0 and sends MN_CLICKED. Products of range and
 * travel are done in 64 bits.
 */
#include "lumoui/controls/m_slider.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"

namespace LumoUI {

MSlider::MSlider(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    textColor_ = Color(0xFF050505);
    hAlign_ = 1;
    LayoutThumb();
}

// With min 0, max 4, value 2, a width of 200 and a thumb 36 wide, travel is 164 and the offset is
// 82. The clamp pins values outside the range to the ends.
int MSlider::ThumbOffset() const {
    const int64_t range = static_cast<int64_t>(max_) - min_;
    const int travel = std::max(Travel(), 0);
    if (range <= 0) {
        return 0;
    }
    const int64_t offset = travel * (static_cast<int64_t>(progress_) - min_) / range;
    return static_cast<int>(std::clamp<int64_t>(offset, 0, travel));
}

void MSlider::LayoutThumb() {
    const int offset = ThumbOffset();
    thumb_ = CRect(rect_.left + offset, rect_.top, rect_.left + offset + thumbWidth_,
                   rect_.top + thumbHeight_);
}

void MSlider::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    LayoutThumb();
}

void MSlider::ShowState(int state) {
    // Repaints only when the state actually changes.
    if (state == state_) {
        return;
    }
    state_ = state;
    update_ = 0;
    UpdateControl(0, 0);
}

int MSlider::SetImage(const wchar_t* path, int count) {
    // The base always gets a count of 1; `count` is only stored.
    if (MControlFont::SetImage(path, 1) == 0) {
        return 0;
    }
    frameCount_ = count;
    return 1;
}

int MSlider::SetThumbImage(const wchar_t* path) {
    if (manager_ == nullptr || path == nullptr) {
        return 0;
    }
    const ImgResInfo* info = manager_->AddImgResInfo(path, 4);
    if (info == nullptr) {
        return 0;
    }
    thumbImage_ = info->image.get();
    thumbFrameWidth_ = info->frameWidth;
    // The thumb takes one frame's size, which replaces the default 36 by 36.
    thumbFrameHeight_ = info->height;
    thumbWidth_ = thumbFrameWidth_;
    thumbHeight_ = thumbFrameHeight_;
    LayoutThumb();
    UpdateControl(1, 0);
    return 1;
}

int MSlider::SetProgress(int progress) {
    // With max 4, SetProgress(7) gives 4 and SetProgress(-1) returns the current value unchanged.
    if (progress > max_) {
        progress = max_;
    }
    if (progress < 0 || progress == progress_) {
        return progress_;
    }
    progress_ = progress;
    LayoutThumb();
    UpdateControl(1, 0);
    return progress_;
}

void MSlider::SetMinProgress(int minimum) {
    if (minimum != min_) {
        min_ = minimum;
        LayoutThumb();
        UpdateControl(1, 0);
    }
}

void MSlider::SetMaxProgress(int maximum) {
    if (maximum != max_) {
        max_ = maximum;
        LayoutThumb();
        UpdateControl(1, 0);
    }
}

void MSlider::SetShowText(int on) {
    on = on != 0 ? 1 : 0;
    if (on != showText_) {
        showText_ = on;
        update_ = 0;
    }
}

int MSlider::MoveThumbPos(CPoint pt) {
    const int64_t range = static_cast<int64_t>(max_) - min_;
    const int travel = Travel();
    if (range <= 0 || travel <= 0) {
        return progress_;  // nothing to choose from, or nowhere for the thumb to go
    }
    // The travel is split into range + 1 equal bands, so the top value gets a full band. With
    // travel 164 and range 4, x = 100 gives 500 / 164 = 3, and x = 164 gives 5, which is clamped
    // to 4.
    const int64_t value = min_ + (static_cast<int64_t>(pt.x) - rect_.left) * (range + 1) / travel;
    const int progress = static_cast<int>(std::clamp<int64_t>(value, min_, max_));
    if (progress == progress_) {
        return progress;
    }
    progress_ = progress;
    LayoutThumb();
    UpdateControl(1, 0);
    SendMessageW(MN_POSCHANGED, static_cast<UINT>(progress), 0);
    return progress;
}

int MSlider::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    // MoveThumbPos can notify handlers, and the weak pointer expires if the control is destroyed
    // meanwhile. A press off the thumb jumps the value first and starts a drag only if the thumb
    // then lies under the pointer.
    const std::weak_ptr<int> alive = life_;
    if (thumb_.PtInRect(pt)) {
        ShowState(2);
        MoveThumbPos(pt);
    } else {
        MoveThumbPos(pt);
        if (!alive.expired() && thumb_.PtInRect(pt)) {
            ShowState(2);
        }
    }
    return 1;
}

int MSlider::OnControlMouseMove(UINT flags, CPoint pt) {
    if (state_ == 2) {
        MoveThumbPos(pt);
        return 1;
    }
    // A button held since a press elsewhere neither drags nor changes the hover state.
    if ((flags & MK_LBUTTON) != 0) {
        return 0;
    }
    const int old = state_;
    ShowState(thumb_.PtInRect(pt) ? 1 : 0);
    return state_ != old ? 1 : 0;
}

int MSlider::OnControlLButtonUp(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    ShowState(thumb_.PtInRect(pt) ? 1 : 0);
    SendMessageW(MN_CLICKED, 0, 0);
    return 1;
}

int MSlider::OnControlScroll(int, UINT direction, CPoint) {
    if (max_ <= min_) {
        return 1;
    }
    // Direction 1 lowers the value. The 64-bit step keeps progress_ + 1 from overflowing at
    // INT_MAX.
    const int64_t step = direction == 1 ? -1 : 1;
    const int progress = static_cast<int>(std::clamp<int64_t>(progress_ + step, min_, max_));
    // MN_CLICKED is sent only if SetProgress accepted the value; with min -5 and value 0, the step
    // to -1 is refused and nothing is sent.
    if (progress != progress_ && SetProgress(progress) == progress) {
        SendMessageW(MN_CLICKED, 0, 0);
    }
    return 1;
}

void MSlider::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        const int w = rect_.Width();
        const int h = rect_.Height();
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        const int band = imageHeight_ / 2;
        const int trackWidth = image_ != nullptr ? image_->GetWidth() : 0;
        // The lower half of the track image is stretched across as the empty track, and the upper
        // half is drawn over it up to the thumb as the filled part.
        if (image_ != nullptr && band > 0) {
            g.DrawImage(image_, CRect(12, 15, w - 8, 15 + band),
                        CRect(0, band, trackWidth, 2 * band));
        }
        if (thumbImage_ != nullptr && min_ < max_) {
            const int offset = ThumbOffset();
            if (image_ != nullptr && band > 0) {
                const int filled = offset + 10;
                g.DrawImage(image_, CRect(10, 15, 10 + filled, 15 + band),
                            CRect(0, 0, std::min(filled, trackWidth), band));
            }
            // Frame 1 is used when the thumb is hovered or dragged, frame 0 otherwise.
            const CRect frame = StripFrame(thumbImage_, CSize(thumbFrameWidth_, thumbFrameHeight_),
                                           state_ != 0 ? 1 : 0);
            if (!frame.IsRectEmpty()) {
                g.DrawImage(thumbImage_, CRect(offset, 0, offset + thumbWidth_, thumbHeight_),
                            frame);
            }
        }
        if (showText_) {
            // The title is followed by the value in a 20-pixel strip at the bottom of the control.
            const CString text = title_ + std::to_wstring(progress_);
            g.DrawTextLayout(
                text_.Get(g, text, ControlTextFont(*this),
                          RectF(0, static_cast<float>(h - 20), static_cast<float>(w), 20),
                          MakeStringFormat(kSingleLineFormat, StringAlignmentCenter,
                                           StringAlignmentCenter)),
                textColor_);
        }
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(MSlider)

}  // namespace LumoUI
