// What the toolkit's small message windows share (the key tip, the speech bubble and the
// loading window): an owned, topmost window that never takes activation nor the mouse,
// painted by itself into a picture with per-pixel alpha over a background skin image, with
// the toolkit's text face. Window timer 10 hides it.
#pragma once

#include <memory>
#include <optional>

#include "lumoui/core/font_registry.h"
#include "lumoui/core/m_window.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/bitmap.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/image.h"
#include "lumoui/win/win_styles.h"

namespace LumoUI {

class LUMOUI_API LayeredTipWindow : public MWindow {
public:
    static constexpr UINT kHideTimer = 10;
    // Pop-up, visible, clipping; it shows nothing until it is given a place.
    static constexpr DWORD kTipStyle = 0x96020080;
    static constexpr DWORD kTipExStyle =
        WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;

    LayeredTipWindow();
    ~LayeredTipWindow() override;

    const wchar_t* GetWindowClassName() const override;  // "LumoTip"
    UINT GetClassStyle() const override;                 // with CS_DROPSHADOW
    // Records the show command; shows without activation.
    int ShowWindow(int cmdShow) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

    // Makes the window, owned by `owner`, titled `title`, with no size yet.
    bool CreateTip(HWND owner, const wchar_t* title);
    // The background, from the skin folder or the program's resources; 0 when it cannot be
    // loaded (the window then has none).
    int LoadBKImage(const CString& relativePath);
    int LoadBKImage(UINT resourceId, const CString& resourceType);
    // Mode 0 draws the background at its size at the top-left, mode 1 as a nine-grid frame of
    // `corner` pixels over the whole window.
    void SetBackMode(enumBackMode mode, int corner);
    // The last show command given.
    int GetShowState() const { return showState_; }
    // How often the window was painted.
    int GetPaintCount() const { return paints_; }

protected:
    // Draws the background over `rect` of `graphics`.
    void DrawBackground(Graphics& graphics, const CRect& rect) const;
    // The toolkit-wide text face: the font folder's face, else the installed one of that name.
    std::optional<FontFamily> Face();
    // Shows `picture` as the window's contents (the window's size) with per-pixel alpha.
    void Present(Bitmap picture);
    // Moves the window to `rect` (screen) without activating it.
    void Place(const CRect& rect);

    std::unique_ptr<Image> background_;
    enumBackMode backMode_ = BackModeFrame;
    int corner_ = 6;
    int showState_ = 0;

private:
    FontRegistry fonts_;
    Bitmap picture_;
    int paints_ = 0;
};

}  // namespace LumoUI
