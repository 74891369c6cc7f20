/*
 * Draws one image, held by the control alone, through DrawPicture and a PictureLayout of show
 * mode, margins, custom part and alignments. Both SetImage overloads load the image and hand it to
 * TakeImage, which takes ownership and derives the frame size. The show mode setters edit the
 * layout and repaint. Each paint copies the current alignments into the layout and draws frame 0.
 */
#include "lumoui/controls/m_picture.h"

#include <algorithm>

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/manager.h"
#include "lumoui/core/toolkit_folders.h"

namespace LumoUI {

MPicture::MPicture(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {}

MPicture::~MPicture() = default;

int MPicture::TakeImage(std::unique_ptr<Image> image, int count) {
    // The previous image is freed here; image_ only borrows from own_.
    own_ = std::move(image);
    image_ = own_.get();
    // The frame width is the image width split evenly. For example, a 300-pixel image with count 3
    // gives 100-pixel frames; a count of 0 or less counts as 1.
    imageCount_ = count < 1 ? 1 : count;
    imageWidth_ = own_ != nullptr ? own_->GetWidth() / imageCount_ : 0;
    imageHeight_ = own_ != nullptr ? own_->GetHeight() : 0;
    UpdateControl(1, 0);
    // A failed load still replaces the image, leaving the picture empty.
    return own_ != nullptr ? 1 : 0;
}

int MPicture::SetImage(const wchar_t* path, int count) {
    imagePath_ = path != nullptr ? path : L"";
    return TakeImage(path != nullptr ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr,
                     count);
}

int MPicture::SetImage(UINT resourceId, const CString& resourceType, int count) {
    imagePath_.clear();
    return TakeImage(
        MRender::LoadImageFromIDResource(resourceId, resourceType, Manager::GetInstance()), count);
}

int MPicture::SetShowMode(enumShowMode mode, int corner) {
    if (mode < ShowModeNormal || mode > ShowModeCustom) {
        return 0;
    }
    // Mode and corner are only compared together for ShowModeFrame. In any other mode, a request
    // for the current mode returns 0 without storing the new corner.
    corner = corner < 0 ? 0 : corner;
    if (mode == layout_.mode && (mode != ShowModeFrame || corner == layout_.corner)) {
        return 0;
    }
    layout_.mode = mode;
    layout_.corner = corner;
    UpdateControl(1, 0);
    return 1;
}

int MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    layout_.mode = ShowModeFrameMID;
    layout_.left = std::max(left, 0);
    layout_.top = std::max(top, 0);
    layout_.right = std::max(right, 0);
    layout_.bottom = std::max(bottom, 0);
    UpdateControl(1, 0);
    return 1;
}

void MPicture::SetCustomRect(CRect rect) {
    layout_.custom = rect;
    // Marks the control stale without asking for a repaint.
    update_ = 0;
}

void MPicture::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        Graphics g(MemDC());
        // Copied on each paint, so alignment changes made elsewhere take effect at the next
        // repaint.
        layout_.hAlign = hAlign_;
        layout_.vAlign = vAlign_;
        DrawPicture(g, image_, StripFrame(image_, GetImageSize(), 0),
                    CRect(0, 0, rect_.Width(), rect_.Height()), layout_);
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(MPicture)

}  // namespace LumoUI
