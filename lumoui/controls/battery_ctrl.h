// A battery gauge: the outline (SetImage, loaded for this control alone), the level picture
// over it cut to the charge level from its left edge, and the level as "85%" centred over
// the outline; while charging, the bolt picture beside the outline instead of the text, and
// the level picture filling up again and again from the level to full.
//
//     battery->SetImage(L"icon/icon_battery_bkg.png", 1);
//     battery->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
//     battery->SetBatteryInfo(85, 0);
#pragma once

#include <atomic>
#include <memory>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API BatteryCtrl : public MControlFont {
public:
    static constexpr int kFontSize = 14;
    static constexpr int kChargeGap = 5;
    // While charging: the fill rises by this many percent every kTicksPerStep ticks.
    static constexpr int kFillStep = 2;
    static constexpr int kTicksPerStep = 5;

    BatteryCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    ~BatteryCtrl() override;

    // Registers for animation ticks, which run only while charging.
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // The outline, from the skin folder, kept by this control; 0 when it cannot be loaded
    // (no outline then). `count` is not used: the outline is one picture.
    int SetImage(const wchar_t* path, int count) override;
    using MControlFont::SetImage;
    // One charging step; 1 when the picture changed.
    int OnControlTimer() override;

    // The level and bolt pictures (skin-relative); 1 when both were loaded. One that cannot
    // be loaded is not drawn.
    int SetBatteryIcon(const wchar_t* level, const wchar_t* charge);
    // The level in percent (limited to 0-100) and whether the battery is charging.
    void SetBatteryInfo(int level, int charging);
    int GetBatteryLevel() const { return level_; }
    int IsCharging() const { return charging_; }
    // The level the charging animation shows now.
    int GetChargeFill() const { return fill_; }

private:
    // Width of the level picture for `percent` (any thread).
    int LevelWidth(int percent) const;

    std::unique_ptr<Image> outline_;
    std::unique_ptr<Image> levelImage_;
    std::unique_ptr<Image> chargeImage_;
    std::atomic<int> level_{100};
    std::atomic<int> charging_{0};
    std::atomic<int> fill_{0};
    std::atomic<int> ticks_{0};
    std::atomic<int> levelWidth_{0};  // read by the ticks
    CachedText text_;
};

}  // namespace LumoUI
