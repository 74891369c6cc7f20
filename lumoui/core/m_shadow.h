// A soft drop shadow under a dialog: a layered, click-through window just below its owner in
// the stacking order that follows it (MDialog::CreateShadow keeps one). Its spread (size),
// offsets and softness (sharpness, the width of the fade) are in pixels, its darkness the
// opacity of its core; with an image it draws that as a nine-grid frame instead.
//
// On X11 desktops the window manager has the last word on stacking, and compositors draw
// shadows of their own; the program does not use one.
#pragma once

#include <memory>

#include "lumoui/base/colors.h"
#include "lumoui/core/m_window.h"
#include "lumoui/gfx/bitmap.h"
#include "lumoui/gfx/image.h"

namespace LumoUI {

class LUMOUI_API MShadow : public MWindow {
public:
    static constexpr int kLimit = 35;

    MShadow();
    ~MShadow() override;

    const wchar_t* GetWindowClassName() const override;  // "LumoShadow"

    // Makes the (hidden) shadow window of `owner`.
    bool Create(HWND owner);
    HWND GetOwner() const { return owner_; }

    // Each setter refuses (0) a value outside its range, and redraws a shown shadow.
    int SetSize(int size);            // -35 ... 35
    int SetSharpness(int sharpness);  // 0 ... 35
    int SetDarkness(int darkness);    // 0 ... 255
    int SetPosition(int x, int y);    // -35 ... 35 each
    int SetColor(COLORREF color);
    // A skin image drawn as a nine-grid frame of `corner` pixels instead of the computed
    // shadow; 0 when it cannot be loaded.
    int SetImage(const CString& relativePath, int corner);
    void Show(bool show);
    bool IsShown() const { return shown_; }

    // Places and redraws the shadow for its owner's place and visibility.
    void Follow(bool ownerVisible);
    // The shadow's place for an owner at `ownerRect`.
    CRect ShadowRect(const CRect& ownerRect) const;

private:
    void Paint(const CSize& size);

    HWND owner_ = nullptr;
    int size_ = 0;
    int sharpness_ = 5;
    int darkness_ = 150;
    int x_ = 0;
    int y_ = 4;
    COLORREF color_ = 0;
    std::unique_ptr<Image> image_;
    int corner_ = 0;
    bool shown_ = false;
    bool dirty_ = true;  // a setting changed since the last picture
    Bitmap picture_;
};

}  // namespace LumoUI
