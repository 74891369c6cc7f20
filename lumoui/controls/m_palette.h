// A hue/saturation field with a brightness bar below it, 6 pixels in from the edges: hue runs left
// to right over the field, saturation from full at the top to none at the bottom, and the bar runs
// from black to the brightest shade of the chosen hue and saturation. Pressing or dragging in
// either moves its thumb ("img_palette_thumb.png") and notifies MN_COLORCHANGED (lparam = COLORREF)
// when the colour changed.
#pragma once

#include "lumoui/base/colors.h"
#include "lumoui/controls/hsb_color.h"
#include "lumoui/core/m_control_font.h"
#include "lumoui/gfx/bitmap.h"

namespace LumoUI {

class LUMOUI_API MPalette : public MControlFont {
public:
    static constexpr int kBarHeight = 12;
    static constexpr int kBarGap = 8;
    // Room around the field and the bar for the thumbs at their edges.
    static constexpr int kMargin = 6;

    MPalette(MObject* parent, UINT id, CRect rect, int visible);

    // Takes the thumb image.
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    void SetControlRect(CRect rect) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;

    // Shows `color` (its 24 colour bits) without notifying; GetSelectColor gives it back
    // unchanged until the user picks another.
    void SetSelectColor(COLORREF color);
    COLORREF GetSelectColor() const { return color_; }
    HsbColor GetHsb() const { return hsb_; }
    // The field's height; the bar takes what is left below it. 0 or less: all but the bar.
    void SetPalletHeight(int height);
    // The thumb of the field and the bar (skin-relative); 0 when it cannot be loaded.
    int SetThumbImage(const wchar_t* path);

    // Where the field and the bar lie, in window coordinates.
    CRect GetFieldRect() const;
    CRect GetBarRect() const;

private:
    // The control less the margin.
    CRect Inner() const;
    void PickInField(CPoint pt);
    void PickInBar(CPoint pt);
    void ChangeTo(HsbColor hsb);
    void RebuildPictures();
    void DrawThumb(Graphics& g, CPoint centre) const;

    HsbColor hsb_{0, HsbColor::kFull, HsbColor::kFull};
    COLORREF color_ = RGB(255, 0, 0);
    int palletHeight_ = 0;
    int drag_ = 0;  // 1 in the field, 2 in the bar
    Bitmap field_;
    Bitmap bar_;
    const Image* thumb_ = nullptr;  // owned by the window's image cache
};

}  // namespace LumoUI
