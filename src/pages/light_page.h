// The light page (tab item 3, page layout 52): the light mode list, the keyboard picture with
// the light preview, and the parameters of the modes in groups that share places, of which
// only those of the shown mode's features are visible. What the controls do is the light
// page's logic.
#pragma once

#include <memory>

#include "app/main_window_page.h"
#include "keys/key_layout_switch.h"
#include "keys/keyboard_ctrl_target.h"
#include "lighting/keyboard_ctrl_streaming.h"
#include "pages/language_texts.h"
#include "pages/page_controls.h"

// A mode's configuration bits (config_func): which parameters the page shows for it.
inline constexpr int CFG_BRIGHTNESS = 0x001;
inline constexpr int CFG_SPEED = 0x002;
inline constexpr int CFG_DIRECTION_LR = 0x004;
inline constexpr int CFG_DIRECTION_UD = 0x008;
inline constexpr int CFG_RGB = 0x010;
inline constexpr int CFG_COLOR = 0x020;
inline constexpr int CFG_PALETTE = 0x040;
inline constexpr int CFG_PALETTE2 = 0x080;
inline constexpr int CFG_PERKEY = 0x100;
inline constexpr int CFG_MUSIC = 0x200;
inline constexpr int CFG_SCREEN = 0x400;
inline constexpr int CFG_AREAS = 0x800;

class LightPage : public MainWindowPage {
public:
    static constexpr UINT kLayoutId = 52;
    static constexpr UINT kModeListId = 71;
    static constexpr UINT kPictureId = 72;
    static constexpr UINT kBrightnessSliderId = 75;
    static constexpr UINT kSpeedSliderId = 77;

    ~LightPage() override;

    void Build(KeyboardDlg& window) override;
    void Place(CRect client) override;

    // Shows the parameter controls of a mode with configuration bits `configFunc` and hides
    // all others; the music controls are those of the second report family when
    // `secondFamily`.
    void ShowFeatures(int configFunc, bool secondFamily);

    const PageControls& Controls() const { return controls_; }

private:
    void BuildParameters(LumoUI::MPanel& layout);
    void BuildColours(LumoUI::MPanel& layout);
    void BuildMusic(LumoUI::MPanel& layout);
    void BuildAreas(LumoUI::MPanel& layout);
    void ApplyTexts();
    void ApplyLayout(const KeyModel& model);

    KeyboardDlg* window_ = nullptr;
    PageControls controls_;
    std::unique_ptr<KeyboardCtrlTarget> picture_;
    std::unique_ptr<KeyboardCtrlStreaming> streaming_;
    LanguageTexts::Subscription texts_;
    KeyLayoutSwitch::Subscription layout_;
};
