// The speech bubble: a message in a rounded box with an arrow pointing at its anchor, beside
// it on the side the mode names (the other side where the work area ends). A window's paint
// manager keeps one (PaintManager::SetAirBladderMsg / ShowAirBladder); it hides itself after
// 5 seconds unless its kind is AIRBLADDER_STAY.
#pragma once

#include "lumoui/controls/layered_tip_window.h"
#include "lumoui/core/air_bladder_types.h"

namespace LumoUI {

class LUMOUI_API MAirBladder : public LayeredTipWindow {
public:
    static constexpr UINT kHideAfterMs = 5000;
    static constexpr int kTextSize = 14;

    MAirBladder();

    // Makes the window "AirBladder Window" owned by `owner`, with the tip background and the
    // three arrow images.
    bool CreateBubble(HWND owner);
    // The text (lines split at line feeds) at `anchor` (screen), placed by `mode` and painted;
    // the hide timer starts unless the kind is AIRBLADDER_STAY. 1.
    int SetAirBladderMsg(const CString& text, CPoint anchor, AIRBLADDER_TYPE type,
                         AIRBLADDER_MODE mode);
    // Shows it for the control `ownerId` (0: any), or hides it; hiding with an identifier
    // hides it only when that control showed it. 1 when the window exists.
    int ShowAirBladder(int show, UINT ownerId);

    const CString& GetText() const { return text_; }
    // The mode it was placed by (the other side when the asked one had no room).
    AIRBLADDER_MODE GetPlacedMode() const { return placed_; }

private:
    void Paint(const CSize& body, int lineHeight, int lineCount);

    CString text_;
    CPoint anchor_;
    AIRBLADDER_TYPE type_ = AIRBLADDER_NORMAL;
    AIRBLADDER_MODE mode_ = AIRBLADDER_RIGHT;
    AIRBLADDER_MODE placed_ = AIRBLADDER_RIGHT;
    UINT ownerId_ = 0;
    std::unique_ptr<Image> arrows_[3];  // left, right, top
};

}  // namespace LumoUI
