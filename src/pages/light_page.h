// The light page (tab item 3, page layout 52): the light mode list, the keyboard picture with
// the light preview, and the parameters of the modes in groups that share places, of which
// only those of the shown mode's features are visible. What the controls do is the light
// page's logic.
#pragma once

#include <functional>
#include <memory>

#include "app/main_window_page.h"
#include "keys/key_layout_switch.h"
#include "keys/keyboard_ctrl_target.h"
#include "lighting/keyboard_ctrl_streaming.h"
#include "lighting/light_mode_rules.h"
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
    static constexpr UINT kSlotListId = 101;
    static constexpr UINT kColourButtonId = 103;
    static constexpr UINT kColourfulBoxId = 104;
    static constexpr UINT kColourWheelId = 107;
    static constexpr UINT kFirstChannelSliderId = 111;
    static constexpr UINT kFirstChannelFieldId = 114;
    // Says, in a screen mode, why the keys cannot show the screen.
    static constexpr UINT kScreenNoticeId = 260;
    static constexpr int kNoScreenSharingText = 590;
    static constexpr int kScreenSharingDeclinedText = 591;

    ~LightPage() override;

    void Build(KeyboardDlg& window) override;
    void Place(CRect client) override;

    // Shows the parameter controls of a mode with configuration bits `configFunc` and hides
    // all others; the music controls are those of the second report family when
    // `secondFamily`.
    void ShowFeatures(int configFunc, bool secondFamily);

    const PageControls& Controls() const { return controls_; }

    // --- MainWindowPage ---
    bool OnControlMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    bool OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
    void Refresh(int pageMask) override;
    void AfterFactoryReset() override;
    void OnProfileChanged(int profile) override;

    // --- the light modes (light_page_modes.cpp) ---
    // Creates the profile's rows when it has none, lists its modes and shows the active one.
    void FillModeList();
    // Shows the mode selected in the list: its parameters, features and picture.
    void ShowMode();
    // The user chose the selected mode: shown, then sent (see the .cpp for what each sends).
    void SelectMode();
    void SetBrightness(int position, bool released);
    void SetSpeed(int position, bool released);
    void SetDirection(UINT buttonId);
    void SetColourIndex(int index);
    void SetColourful(bool checked, bool keepColour);
    void SetAreaColour(UINT buttonId);
    int CurrentMode() const { return currentMode_; }
    int CurrentConfig() const { return configFunc_; }

    // --- colours and per-key colouring (light_page_colours.cpp) ---
    void PickColour(COLORREF colour);
    void PickColourFromSliders();
    void PickColourFromFields(UINT fieldId);
    // Stores every key's colour of the picture as the first slot's and sends them.
    void StoreKeyColours();
    // Paints the keys a rubber band met with the paint colour, then stores and sends once.
    void PaintBandedKeys();
    void LoadSlotColours(int slot);
    void SelectSlot();

    // --- music (light_page_music.cpp) ---
    void LoadMusicLayer();

private:
    // Shows or hides the screen notice for the shown features and the screen's access.
    void ShowScreenNotice();
    void BuildParameters(LumoUI::MPanel& layout);
    void BuildColours(LumoUI::MPanel& layout);
    void BuildMusic(LumoUI::MPanel& layout);
    void BuildAreas(LumoUI::MPanel& layout);
    void ApplyTexts();
    void ApplyLayout(const KeyModel& model);

    LightFamily Family() const;
    // Reads the current mode's record, lets `change` change it and writes it back; false (and
    // nothing changed) without the record.
    bool ChangeRecord(const std::function<void(LightModeRecord&)>& change);
    // Queues the light write unless one waits unstarted already; the wait dialog when asked
    // and something was queued.
    void QueueLightWrite(bool withWaitDialog);
    void ShowDirections(const LightModeRecord& record);
    // The colour on the RGB sliders and fields and the wheel's marker.
    void ShowRgb(COLORREF colour);
    void ShowAreas(const LightModeRecord& record);
    void FillSlotList();
    void FillMusicLists();
    bool OnMusicMessage(UINT id, UINT code, UINT wparam);
    LumoUI::KeyboardCtrl* Picture() const;

    int currentMode_ = 0;
    int configFunc_ = 0;
    int shownFeatures_ = 0;
    // Programmatic changes of the colour fields, which notify like typing.
    bool settingFields_ = false;

    KeyboardDlg* window_ = nullptr;
    PageControls controls_;
    std::unique_ptr<KeyboardCtrlTarget> picture_;
    std::unique_ptr<KeyboardCtrlStreaming> streaming_;
    LanguageTexts::Subscription texts_;
    KeyLayoutSwitch::Subscription layout_;
};
