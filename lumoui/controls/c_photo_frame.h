// A picture in a frame: a frame image (a 4-frame state strip: normal, hover, pressed,
// disabled) drawn as a nine-grid with 8-pixel corners over the control, and inside it, 4 pixels
// in from the edge, an image of its own drawn by one of the picture's show modes. It
// presses and clicks as the push button does.
#pragma once

#include <memory>

#include "lumoui/controls/picture_modes.h"
#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API CPhotoFrame : public PushControl {
public:
    CPhotoFrame(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    ~CPhotoFrame() override;

    void DrawControl(HDC& dc, CRect clip) override;
    // The picture, loaded from the skin folder for this control alone; 0 when it cannot be
    // loaded, and the picture is empty then.
    int SetImage(const wchar_t* path, int count) override;
    using PushControl::SetImage;
    // The frame, from the window's image cache; 0 without a paint manager or when it cannot
    // be loaded.
    int SetPhotoFrame(const wchar_t* path, int count);
    // As the picture's: 0 for the mode shown already or no show mode.
    int SetShowMode(enumShowMode mode, int corner);
    int SetShowModeMID(int left, int top, int right, int bottom);
    void SetCustomRect(CRect rect);

private:
    std::unique_ptr<Image> picture_;
    PictureLayout layout_;
    const Image* frame_ = nullptr;  // owned by the window's image cache
    CSize frameSize_;
};

}  // namespace LumoUI
