/*
 * Draws a framed picture. A four-state frame strip from the window's image cache is drawn as a
 * nine-grid over each state slice, and the control's own picture is laid out inside it by
 * PictureLayout. All four looks are rendered into one state cache, and the look for state_ is
 * copied out. SetImage, SetPhotoFrame and the show-mode setters each change one input and request
 * a redraw through UpdateControl.
 */
#include "lumoui/controls/c_photo_frame.h"

#include <algorithm>

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr int kFrameCorner = 8;
constexpr int kPictureInset = 4;  // the picture inside the frame's edge

}  // namespace

CPhotoFrame::CPhotoFrame(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : PushControl(parent, id, rect, L"", visible, enabled) {}

CPhotoFrame::~CPhotoFrame() = default;

int CPhotoFrame::SetImage(const wchar_t* path, int count) {
    // The picture is owned here; a null path or a failed load leaves it empty.
    picture_ = path != nullptr ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr;
    // A count below 1 becomes 1, so the width division never divides by zero; e.g. a 300-wide
    // image with count 3 gives 100-wide frames.
    imageCount_ = count < 1 ? 1 : count;
    imageWidth_ = picture_ != nullptr ? picture_->GetWidth() / imageCount_ : 0;
    imageHeight_ = picture_ != nullptr ? picture_->GetHeight() : 0;
    // image_ is the non-owning pointer the drawing reads; it follows picture_.
    image_ = picture_.get();
    UpdateControl(1, 0);
    return picture_ != nullptr ? 1 : 0;
}

int CPhotoFrame::SetPhotoFrame(const wchar_t* path, int count) {
    if (manager_ == nullptr || path == nullptr) {
        return 0;
    }
    const ImgResInfo* info = manager_->AddImgResInfo(path, count);
    if (info == nullptr) {
        return 0;
    }
    // Only a borrowed pointer is kept; the cache keeps ownership of the image.
    frame_ = info->image.get();
    frameSize_ = CSize(info->frameWidth, info->height);
    UpdateControl(1, 0);
    return 1;
}

int CPhotoFrame::SetShowMode(enumShowMode mode, int corner) {
    // Modes outside the enum's range are rejected with no change.
    if (mode < ShowModeNormal || mode > ShowModeCustom) {
        return 0;
    }
    corner = std::max(corner, 0);
    // The same mode again is a no-op, except in frame mode, where a different corner counts as a
    // change.
    if (mode == layout_.mode && (mode != ShowModeFrame || corner == layout_.corner)) {
        return 0;
    }
    layout_.mode = mode;
    layout_.corner = corner;
    UpdateControl(1, 0);
    return 1;
}

int CPhotoFrame::SetShowModeMID(int left, int top, int right, int bottom) {
    // Always switches to this mode and returns 1, even when the margins are unchanged.
    layout_.mode = ShowModeFrameMID;
    layout_.left = std::max(left, 0);
    layout_.top = std::max(top, 0);
    layout_.right = std::max(right, 0);
    layout_.bottom = std::max(bottom, 0);
    UpdateControl(1, 0);
    return 1;
}

void CPhotoFrame::SetCustomRect(CRect rect) {
    layout_.custom = rect;
    // Clearing update_ makes the next draw rebuild the cache, without the UpdateControl call the
    // other setters make.
    update_ = 0;
}

void CPhotoFrame::DrawControl(HDC& dc, CRect) {
    const int w = rect_.Width();
    const int h = rect_.Height();
    if (!GetUpdate() && BeginStateMemDC(dc, 4)) {
        Graphics g(MemDC());
        // The alignments are copied on every rebuild, so later changes to hAlign_ or vAlign_ take
        // effect.
        layout_.hAlign = hAlign_;
        layout_.vAlign = vAlign_;
        // The picture uses frame 0 in all four states; only the frame image changes per state.
        const CRect picture = StripFrame(image_, GetImageSize(), 0);
        for (int i = 0; i < 4; ++i) {
            const CRect slice(i * w, 0, (i + 1) * w, h);
            g.SetClip(slice);
            const CRect frame = StripFrame(frame_, frameSize_, i);
            if (!frame.IsRectEmpty()) {
                MRender::DrawImageFrame(g, frame_, slice, frame.left, frame.top, frame.Width(),
                                        frame.Height(), kFrameCorner);
            }
            CRect inner = slice;
            // E.g. a 100 x 60 slice leaves a 92 x 52 area for the picture.
            inner.DeflateRect(kPictureInset, kPictureInset);
            DrawPicture(g, image_, picture, inner, layout_);
        }
    }
    CopyMemDC(dc, state_ * w);
}

LUMOUI_REGISTER_CONTROL(CPhotoFrame)

}  // namespace LumoUI
