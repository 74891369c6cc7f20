// The slider: a track (an image of two bands stacked: the filled part above, the empty track
// below) with a thumb (a state strip: frame 0 normal, frame 1 hovered or dragged) that the
// user drags or moves with the wheel, and the title followed by the value below it. Dragging
// notifies MN_POSCHANGED with the new value as wparam on every change and MN_CLICKED on the
// release; the wheel moves the value by 1 and notifies MN_CLICKED. It takes no keys.
//
//     auto* speed = static_cast<MSlider*>(dlg.CreateControl(L"MSlider", 50, rect, L"", 1, 1));
//     speed->SetImage(L"img_slider_back.png", 1);
//     speed->SetThumbImage(L"img_thumb.png");
//     speed->SetMaxProgress(4);
//     speed->SetProgress(2);
//
// A range whose maximum is not above its minimum is empty: the slider then shows no thumb and
// mouse and wheel leave its value alone.
#pragma once

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API MSlider : public MControlFont {
public:
    MSlider(MObject* parent, UINT id, CRect rect, int visible, int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    // Stores the rectangle and lays the thumb out in it.
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    // The wheel: down lowers the value by 1, up raises it; always handled.
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;
    // The track image, taken from the window's image cache as one frame (`count` is only
    // stored); 0 without a paint manager or when it cannot be loaded.
    int SetImage(const wchar_t* path, int count) override;
    using MControlFont::SetImage;
    // The thumb image, a strip of 4 frames from the window's image cache; the thumb takes
    // the frame's size. 0 without a paint manager or when it cannot be loaded.
    int SetThumbImage(const wchar_t* path);

    // Sets the value without notifying: above the maximum it becomes the maximum; a negative
    // value, or the current one, changes nothing. The minimum is not enforced (a value below
    // it puts the thumb at the left end). The value.
    int SetProgress(int progress);
    int GetProgress() const { return progress_; }
    // The range; a change lays the thumb out again and repaints.
    void SetMinProgress(int minimum);
    int GetMinProgress() const { return min_; }
    void SetMaxProgress(int maximum);
    int GetMaxProgress() const { return max_; }
    // Whether the title and value are shown below the track (on by default).
    void SetShowText(int on);
    void SetScale(int scale) { scale_ = scale; }  // stored only
    int GetScale() const { return scale_; }
    // Moves the thumb to the value under `pt` (its x from the slider's left edge over the
    // thumb's travel), notifying MN_POSCHANGED when the value changed. The value.
    int MoveThumbPos(CPoint pt);

    CRect GetThumbRect() const { return thumb_; }
    int GetState() const { return state_; }  // 0 normal, 1 thumb hovered, 2 dragging

private:
    int Travel() const { return rect_.Width() - thumbWidth_; }
    // The thumb's x offset for the current value (0 with an empty range).
    int ThumbOffset() const;
    void LayoutThumb();
    // A hover or drag change: the cache is rebuilt with the thumb's other frame.
    void ShowState(int state);

    int frameCount_ = 1;
    int state_ = 0;
    int thumbWidth_ = 36;
    int thumbHeight_ = 36;
    int progress_ = 0;
    int min_ = 0;
    int max_ = 10;
    int showText_ = 1;
    int scale_ = 1;
    CRect thumb_;
    const Image* thumbImage_ = nullptr;  // owned by the window's image cache
    int thumbFrameWidth_ = 0;
    int thumbFrameHeight_ = 0;
    CachedText text_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace LumoUI
