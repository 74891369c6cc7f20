// The light page end to end on the headless display against simulated keyboards of both
// report families: choosing modes and changing their parameters reaches the keyboard, colours
// from every colour control, per-key colours by click and rubber band, the wireless mode list,
// the profile switch, streaming only while a screen mode shows, and no overlapping controls in
// any mode of the shipped layouts.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../lighting/lighting_doubles.h"
#include "app/composed_window_fixture.h"
#include "app/control_overlaps.h"
#include "app/worker_command.h"
#include "lighting/light_mode_rules.h"
#include "lumoui/controls/c_check_button.h"
#include "lumoui/controls/c_color_button.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/circle_palette.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/controls/m_slider.h"

namespace mainwindow {
namespace {

using LumoUI::MControl;

constexpr COLORREF kRed = 0x0000FF;

class LightPageTest : public ComposedWindowTest {
protected:
    void OpenLight(SimulatedKeyboardIdentity identity) {
        simulated = backend->AddKeyboard(std::move(identity));
        OpenComposed();
        ShowLightTab();
    }
    void ShowLightTab() {
        window->SelectTab(3);
        LumoUI::HeadlessBackend::Pump();
        ASSERT_TRUE(Settle()) << testing::PrintToString(window->QueuedCommands()) << " asleep "
                              << window->IsAsleep() << " config " << window->CurrentLightConfig();
    }
    LumoUI::DListBox* ModeList() {
        return dynamic_cast<LumoUI::DListBox*>(window->GetControl(LightPage::kModeListId));
    }
    std::vector<int> ListedModes() {
        std::vector<int> modes;
        for (int i = 0; i < ModeList()->GetItemCount(); ++i) {
            modes.push_back(static_cast<int>(ModeList()->GetItemData(i)));
        }
        return modes;
    }
    // A click on the mode's row of the list, as a user chooses it.
    void ClickMode(int mode, bool settle = true) {
        const int row = ModeList()->FindItemData(mode);
        ASSERT_GE(row, 0) << "mode " << mode << " is not listed";
        const CRect list = ModeList()->GetRect();
        ClickClient(list.left + 40,
                    list.top + row * ModeList()->GetItemHeight() + ModeList()->GetItemHeight() / 2);
        if (settle) {
            ASSERT_TRUE(Settle());
        }
        ASSERT_EQ(lightPage->CurrentMode(), mode);
    }
    CPoint Centre(UINT id) {
        const CRect rect = window->GetControl(id)->GetRect();
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    void ClickControl(UINT id) {
        const CPoint at = Centre(id);
        ClickClient(at.x, at.y);
    }
    // One notch of the wheel over a slider: one step down.
    void WheelDown(UINT id) {
        const CPoint at = Centre(id);
        display->MoveMouse(Screen(at.x, at.y));
        display->Wheel(Screen(at.x, at.y), -120);
        LumoUI::HeadlessBackend::Pump();
        ASSERT_TRUE(Settle());
    }
    LumoUI::MSlider* Slider(UINT id) {
        return dynamic_cast<LumoUI::MSlider*>(window->GetControl(id));
    }
    CString Field(UINT id) {
        return dynamic_cast<LumoUI::MEdit*>(window->GetControl(id))->GetTitleEx();
    }
    LightModeRecord Stored(int mode) {
        LightModeRecord record;
        EXPECT_TRUE(database.GetLightMode(window->CurrentProfile(), mode, record));
        return record;
    }
    // The screen position of a key of the light page's picture.
    CPoint KeyPoint(int keyCode) {
        auto* picture =
            dynamic_cast<LumoUI::KeyboardCtrl*>(window->GetControl(LightPage::kPictureId));
        for (int i = 0; i < picture->GetKeyItemCount(); ++i) {
            if (picture->GetKeyItems()[static_cast<size_t>(i)]->key_code ==
                static_cast<UINT>(keyCode)) {
                const CRect key = picture->GetKeyRect(i);
                return CPoint((key.left + key.right) / 2, (key.top + key.bottom) / 2);
            }
        }
        ADD_FAILURE() << "no key " << keyCode;
        return {};
    }
    int PositionOf(int keyCode) { return window->Layouts().Model()->positions.PositionOf(keyCode); }

    std::shared_ptr<SimulatedKeyboard> simulated;
};

TEST_F(LightPageTest, AFirstFamilyKeyboardGetsTheChosenModeThenItsParameters) {
    OpenLight(SimulatedK102());
    // A new profile starts with one row per mode, the default mode active, red and colourful.
    EXPECT_EQ(ListedModes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(lightPage->CurrentMode(), 3);
    const LightModeRecord fresh = Stored(3);
    EXPECT_EQ(fresh.colorful, 1);
    EXPECT_EQ(fresh.color_value, static_cast<int>(kRed));
    EXPECT_EQ(fresh.brightness, 4);
    EXPECT_EQ(fresh.direction, 0);
    // Connecting wrote the mode and then its parameters.
    EXPECT_EQ(simulated->State().lightMode, 3);
    ASSERT_TRUE(simulated->State().lightParams.has_value());

    ClickMode(7);
    EXPECT_EQ(simulated->State().lightMode, 7);
    EXPECT_EQ(FindWindowW(nullptr, L"WaitDlg"), nullptr);
    const int paramsBefore = static_cast<int>(simulated->Reports().size());
    WheelDown(LightPage::kBrightnessSliderId);
    EXPECT_EQ(Stored(7).brightness, 3);
    EXPECT_EQ(simulated->State().lightParams->brightness, 3);
    EXPECT_EQ(simulated->State().lightMode, 7) << "a parameter change sends no mode";
    EXPECT_GT(static_cast<int>(simulated->Reports().size()), paramsBefore);
    WheelDown(LightPage::kSpeedSliderId);
    EXPECT_EQ(simulated->State().lightParams->speed, 2);

    // Direction: left stores and sends 0, right 1, and the page shows what it stored.
    ClickControl(80);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stored(7).direction, 1);
    EXPECT_EQ(simulated->State().lightParams->direction, 1);
    ClickControl(79);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(simulated->State().lightParams->direction, 0);
    ClickMode(1);
    ClickMode(7);
    EXPECT_EQ(dynamic_cast<LumoUI::CRadioButton*>(window->GetControl(79))->GetCheck(), 1);
}

TEST_F(LightPageTest, ASecondFamilyKeyboardGetsTheEffectWithModeAndParameters) {
    OpenLight(SimulatedK201(0));
    EXPECT_EQ(lightPage->CurrentMode(), 3);
    ASSERT_TRUE(simulated->State().lightEffect.has_value());
    EXPECT_EQ(simulated->State().lightEffect->modeIndex, 2);

    ClickMode(5);
    EXPECT_EQ(simulated->State().lightEffect->modeIndex, 4);
    WheelDown(LightPage::kBrightnessSliderId);
    EXPECT_EQ(Stored(5).brightness, 3);
    EXPECT_EQ(simulated->State().lightEffect->brightness, 2) << "brightness - 1 on the wire";
    // The palette's colour index rides above the speed.
    ClickControl(97);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Stored(5).colorindex, 3);
    EXPECT_EQ(simulated->State().lightEffect->speed, ((3 << 4) | 3) - 1);
    EXPECT_FALSE(simulated->State().lightEffect->wireless);
}

TEST_F(LightPageTest, OverAWirelessLinkNoMusicOnlyModeIsListed) {
    OpenLight(SimulatedK201(1));
    EXPECT_EQ(ListedModes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    ClickMode(2);
    ASSERT_TRUE(simulated->State().lightEffect.has_value());
    EXPECT_TRUE(simulated->State().lightEffect->wireless);
    EXPECT_EQ(simulated->State().lightEffect->modeIndex, 1);
}

TEST_F(LightPageTest, OverACableTheMusicModeIsListedAndSendsNothing) {
    OpenLight(SimulatedK201(0));
    EXPECT_EQ(ListedModes(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const int effects = simulated->State().lightEffectReports;
    ClickMode(9);
    EXPECT_EQ(simulated->State().lightEffectReports, effects);
    EXPECT_EQ(window->CurrentLightConfig(), CFG_MUSIC);
    // The second family's music group shows, the first family's does not.
    EXPECT_TRUE(Visible(135));
    EXPECT_FALSE(Visible(127));
}

TEST_F(LightPageTest, ColoursComeFromTheWheelTheSlidersTheFieldsAndThePresets) {
    OpenLight(SimulatedK102());
    ClickMode(1);
    ASSERT_EQ(Stored(1).colorful, 1);
    // The wheel: the colour under the pointer, and colourful goes off.
    auto* wheel =
        dynamic_cast<LumoUI::CirclePalette*>(window->GetControl(LightPage::kColourWheelId));
    const CPoint centre = Centre(LightPage::kColourWheelId);
    ClickClient(centre.x + 40, centre.y);
    ASSERT_TRUE(Settle());
    const COLORREF picked = wheel->GetSelectColor();
    EXPECT_NE(picked, kRed);
    EXPECT_EQ(Stored(1).color_value, static_cast<int>(picked));
    EXPECT_EQ(Stored(1).colorful, 0);
    EXPECT_EQ(simulated->State().lightParams->colour, picked);
    EXPECT_FALSE(simulated->State().lightParams->colourful);
    EXPECT_EQ(Field(114), std::to_wstring(GetRValue(picked)));
    EXPECT_EQ(Slider(112)->GetProgress(), GetGValue(picked));
    EXPECT_EQ(wheel->GetLastPoint(), CPoint(centre.x + 40, centre.y)) << "where it was picked";

    // A slider.
    Slider(113)->SetProgress(17);
    window->OnMessage(113, MN_CLICKED, 17, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GetBValue(simulated->State().lightParams->colour), 17);
    EXPECT_EQ(Field(116), L"17");

    // A typed 300 is shown and used as 255.
    ClickControl(114);
    display->TypeText(L"300");
    LumoUI::HeadlessBackend::Pump();
    ClickControl(LightPage::kBrightnessSliderId - 1);  // away: the editing ends
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Field(114), L"255");
    EXPECT_EQ(Slider(111)->GetProgress(), 255);
    EXPECT_EQ(GetRValue(simulated->State().lightParams->colour), 255);
    // The wheel's marker follows to the hue and saturation of the colour typed.
    EXPECT_EQ(wheel->GetSelectColor(), simulated->State().lightParams->colour);
    EXPECT_NE(wheel->GetLastPoint(), CPoint(centre.x + 40, centre.y));

    // A preset: blue, on the rim two thirds of the way round from red.
    ClickControl(120);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(simulated->State().lightParams->colour, COLORREF{0xFF0000});
    EXPECT_EQ(wheel->GetSelectColor(), COLORREF{0xFF0000});
    EXPECT_EQ(wheel->GetLastPoint(), CPoint(centre.x - 32, centre.y + 55));

    // Colourful on, then off: off starts from red.
    ClickControl(LightPage::kColourfulBoxId);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(simulated->State().lightParams->colourful);
    ClickControl(LightPage::kColourfulBoxId);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(simulated->State().lightParams->colourful);
    EXPECT_EQ(simulated->State().lightParams->colour, kRed);
    EXPECT_EQ(Stored(1).color_value, static_cast<int>(kRed));
    EXPECT_EQ(Field(114), L"255");
    EXPECT_EQ(Field(115), L"0");
    EXPECT_EQ(wheel->GetLastPoint(), CPoint(centre.x + 64, centre.y));
}

TEST_F(LightPageTest, PaintedKeysReachTheKeyboardAtTheirPositions) {
    for (const bool secondFamily : {false, true}) {
        SCOPED_TRACE(secondFamily ? "second family" : "first family");
        OpenLight(secondFamily ? SimulatedK201(0) : SimulatedK102());
        ClickMode(8);
        auto* picture =
            dynamic_cast<LumoUI::KeyboardCtrl*>(window->GetControl(LightPage::kPictureId));
        ASSERT_EQ(picture->GetKeyboardCtrlMode(), LumoUI::KBM_USERLIGHT);
        // Paint with green from a preset.
        ClickControl(119);
        ASSERT_TRUE(Settle());
        const COLORREF green = 0x00FF00;
        const int before = simulated->State().keyColourReports;
        const CPoint key = KeyPoint(0x04);  // A
        ClickClient(key.x, key.y);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(simulated->State().keyColourReports, before + 8);
        EXPECT_EQ(simulated->State().KeyColour(PositionOf(0x04)), green);
        EXPECT_EQ(simulated->State().KeyColour(PositionOf(0x16)), COLORREF{0});
        std::vector<KeyColour> rows;
        database.ListKeyColours(kFirstKeyColourSlot, rows);
        EXPECT_EQ(rows.size(), static_cast<size_t>(picture->GetKeyItemCount()));

        // A rubber band over S and D (right button) paints both and sends once.
        const CPoint s = KeyPoint(0x16);
        const CPoint d = KeyPoint(0x07);
        display->MoveMouse(Screen(s.x, s.y));
        display->PressButton(Screen(s.x, s.y), LumoUI::MouseButton::kRight);
        display->MoveMouse(Screen(d.x + 5, d.y + 25));
        display->ReleaseButton(Screen(d.x + 5, d.y + 25), LumoUI::MouseButton::kRight);
        LumoUI::HeadlessBackend::Pump();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(simulated->State().keyColourReports, before + 16);
        EXPECT_EQ(simulated->State().KeyColour(PositionOf(0x16)), green);
        EXPECT_EQ(simulated->State().KeyColour(PositionOf(0x07)), green);
        EXPECT_EQ(simulated->State().KeyColour(PositionOf(0x04)), green);
        EXPECT_EQ(picture->GetCheckItemCount(), 0);

        // A second click unlights the key, and a click beside the keys still sends the set.
        ClickClient(key.x, key.y);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(simulated->State().KeyColour(PositionOf(0x04)), COLORREF{0});
        window.reset();
        LumoUI::HeadlessBackend::Pump();
        simulated->Unplug();
    }
}

TEST_F(LightPageTest, SwitchingProfilesShowsAndWritesEachProfilesMode) {
    OpenLight(SimulatedK102());
    ClickMode(2);
    const int first = window->CurrentProfile();
    int id = 0;
    for (const wchar_t* name : {L"Second", L"Third"}) {
        ProfileRecord profile;
        profile.name = name;
        id = database.InsertProfile(profile);
        if (id != first) {
            break;
        }
    }
    ASSERT_GT(id, 0);
    ASSERT_NE(id, first);
    ASSERT_TRUE(window->SwitchProfile(id));
    ASSERT_TRUE(Settle());
    // The new profile's rows are made; it shows its default mode and the keyboard follows
    // with the mode and its parameters.
    EXPECT_EQ(lightPage->CurrentMode(), 3);
    EXPECT_EQ(simulated->State().lightMode, 3);
    ClickMode(4);
    ASSERT_TRUE(window->SwitchProfile(first));
    ASSERT_TRUE(Settle());
    // The active mode went to the other profile: the default shows again.
    EXPECT_EQ(lightPage->CurrentMode(), 3);
    EXPECT_EQ(simulated->State().lightMode, 3);
}

TEST_F(LightPageTest, ScreenColoursStreamOnlyWhileTheScreenModeShowsInAVisibleWindow) {
    simulated = backend->AddKeyboard(SimulatedK102());
    MainWindowEnvironment environment = Environment();
    environment.makeLighting = [](MusicLevelTarget& levels) {
        return std::make_unique<LightingEngines>(
            std::make_unique<FakeAudioCapture>(),
            std::make_unique<FakeScreenCapture>(64, 36, 0xFF2040C0u), levels);
    };
    window = std::make_unique<KeyboardDlg>(std::move(environment));
    window->AddPage(std::make_unique<CustomKeyPage>());
    auto light = std::make_unique<LightPage>();
    lightPage = light.get();
    window->AddPage(std::move(light));
    ASSERT_NE(window->CreateMainWindow(), nullptr);
    window->ShowWindow(SW_SHOW);
    ASSERT_TRUE(Settle());
    ShowLightTab();
    // Streaming keeps the worker busy: no settling.
    ClickMode(10, false);
    EXPECT_TRUE(window->Lighting()->Plan().screenLight);
    EXPECT_FALSE(window->Lighting()->IsCapturing());
    // The screen light samples on its own thread: wait for it in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (simulated->State().framesCompleted == 0 && std::chrono::steady_clock::now() < deadline) {
        display->AdvanceTime(KeyboardDlg::kIntervalMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(simulated->State().framesCompleted, 0);
    EXPECT_TRUE(simulated->State().streamingStarted);

    // Another tab: nothing samples and nothing streams.
    window->SelectTab(1);
    LumoUI::HeadlessBackend::Pump();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(window->Lighting()->Plan().screenLight);
    const int frames = simulated->State().framesCompleted;
    for (int i = 0; i < 20; ++i) {
        display->AdvanceTime(KeyboardDlg::kIntervalMs);
    }
    EXPECT_EQ(simulated->State().framesCompleted, frames);
    // The music mode opens the sound capture only while it shows.
    window->SelectTab(3);
    LumoUI::HeadlessBackend::Pump();
    ClickMode(9, false);
    EXPECT_TRUE(window->Lighting()->IsCapturing());
    // Shown only: choosing it would wait for a worker that virtual time holds while it streams.
    ModeList()->SetCurSel(ModeList()->FindItemData(1));
    lightPage->ShowMode();
    LumoUI::HeadlessBackend::Pump();
    EXPECT_FALSE(window->Lighting()->IsCapturing());
}

TEST_F(LightPageTest, NoTwoControlsOverlapInAnyModeOfEitherShippedKeyboard) {
    for (const bool secondFamily : {false, true}) {
        SCOPED_TRACE(secondFamily ? "K201" : "K102");
        OpenLight(secondFamily ? SimulatedK201(0) : SimulatedK102());
        const std::vector<int> modes = ListedModes();
        ASSERT_FALSE(modes.empty());
        for (const int mode : modes) {
            ModeList()->SetCurSel(ModeList()->FindItemData(mode));
            lightPage->ShowMode();
            LumoUI::HeadlessBackend::Pump();
            EXPECT_EQ(Overlaps(*window), std::vector<std::string>{}) << "mode " << mode;
        }
        window.reset();
        LumoUI::HeadlessBackend::Pump();
        simulated->Unplug();
    }
}

}  // namespace
}  // namespace mainwindow
