// The update button of the settings page: a push button (skin strip of 4 frames, drawn at
// its natural size when it fits the button exactly, else as a nine-grid) that shows a red
// badge with "1" at its top-right corner while an update is waiting.
//
//     auto* update = static_cast<UpgradeButton*>(page->CreateControl(L"UpgradeButton", 502,
//                                                                     rect, title, 1, 1));
//     update->SetImage(L"btn_apply.png", 4);
//     ... when the check finds a newer version: update->SetUpgradeStatus(1);
#pragma once

#include "lumoui/controls/cached_text.h"
#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API UpgradeButton : public PushControl {
public:
    static constexpr int kStates = 4;
    static constexpr int kCorner = 8;
    static constexpr int kBadgeSize = 16;
    static constexpr ARGB kBadgeColor = 0xFFFF0000;

    UpgradeButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                  int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    // Hover without a cursor change.
    int OnControlMouseMove(UINT flags, CPoint pt) override;

    // 0: no update; anything else shows the badge. A change rebuilds the looks.
    void SetUpgradeStatus(int status);
    int GetUpgradeStatus() const { return status_; }

private:
    int status_ = 0;
    CachedText text_;
};

}  // namespace LumoUI
