// A push button with an icon before its title that also shows how far a download has come:
// while the progress lies between 0 and 100 (both left out) a light band fills the button
// from the left and the title ends in the percentage.
#pragma once

#include "lumoui/controls/m_button.h"

namespace LumoUI {

class LUMOUI_API DownloadButton : public MButton {
public:
    static constexpr int kIconLeft = 8;
    static constexpr int kIconGap = 6;
    static constexpr ARGB kBandColor = 0x40FFFFFF;

    DownloadButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                   int enabled);

    void DrawControl(HDC& dc, CRect clip) override;

    // The progress in percent, limited to 0-100; a change rebuilds the looks.
    void SetDownloadProcess(int percent);
    int GetDownloadProcess() const { return percent_; }

private:
    int percent_ = 0;
};

}  // namespace LumoUI
