// The push button: its skin image (a strip of 4 frames: normal, hover, pressed, disabled)
// stretched over it as a nine-grid, and its title centred on top. All four looks are kept
// side by side in the cached image, so hover and press only show another slice.
//
//     auto* ok = static_cast<MButton*>(dlg.CreateControl(L"MButton", 11, rect, L"OK", 1, 1));
//     ok->SetImage(L"btn_apply.png", 4);
//     ok->SetFrameSize(8);
//     // in the dialog's OnMessage: id 11, MN_CLICKED
#pragma once

#include <memory>

#include "lumoui/controls/cached_text.h"
#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API MButton : public PushControl {
public:
    static constexpr int kStates = 4;

    MButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible, int enabled);
    ~MButton() override;

    void DrawControl(HDC& dc, CRect clip) override;

    // An icon (a strip of `count` frames) loaded from the skin folder for this button alone;
    // 0 when it cannot be loaded, and the button has no icon then. The push button does not
    // draw it; the image button does.
    int SetIconImage(const wchar_t* path, int count);
    const Image* GetIconImage() const { return icon_.get(); }
    CSize GetIconSize() const { return CSize(iconWidth_, iconHeight_); }
    // The corner size of the nine-grid (10 by default).
    void SetFrameSize(int corner);
    int GetFrameSize() const { return corner_; }
    // Where the title is centred, in button coordinates; empty: the whole button.
    void SetTextRect(CRect rect);
    CRect GetTextRect() const { return textRect_; }

protected:
    // The looks changed outside the state: the cached image is rebuilt on the next paint.
    void MarkStale() { update_ = 0; }

    std::unique_ptr<Image> icon_;
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    int iconCount_ = 4;
    int corner_ = 10;
    CRect spareRect_;
    CRect textRect_;
    CachedText text_;
};

}  // namespace LumoUI
