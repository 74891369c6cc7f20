// The update button's badge in every look, and the battery gauge's level, its limits and
// the charging look and animation, by probing the window's pixels.
#include "controls_test_support.h"
#include "lumoui/controls/battery_ctrl.h"
#include "lumoui/controls/upgrade_button.h"
#include "lumoui/core/m_panel.h"

namespace controlstest {
namespace {

using LumoUI::BatteryCtrl;
using LumoUI::MPanel;
using LumoUI::UpgradeButton;
using DeviceStatusTest = ControlsTest;

// Opaque red in ARGB. The badge's sample pixel must show this colour in every look once an update
// is waiting.
constexpr ARGB kRed = 0xFFFF0000;

TEST_F(DeviceStatusTest, TheBadgeShowsOnEveryLookOnceAnUpdateWaits) {
    // Four frames, each 100 x 38, the button's own size. The test identifies each look by the
    // frame colour at index look.frame.
    WriteStrip("apply.png", 4, 100, 38);
    TestDialog dlg;
    MPanel* page = nullptr;
    dlg.build = [&](TestDialog& d) { page = d.Add<MPanel>(50, CRect(0, 0, 300, 200), 1); };
    const HWND hwnd = dlg.Open();
    // The dialog's own factory refuses this control, so it is made through the panel's factory
    // below.
    EXPECT_EQ(dlg.CreateControl(L"UpgradeButton", 244, CRect(), L"", 1, 1), nullptr)
        << "only a container's factory makes it";
    auto* b = static_cast<UpgradeButton*>(
        page->CreateControl(L"UpgradeButton", 244, CRect(40, 40, 140, 78), L"", 1, 1));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->SetImage(L"apply.png", 4), 1);
    const CPoint badge(140 - 8, 40 + 4);  // inside the circle, clear of the "1"
    const CPoint inside(60, 60);
    // Before any status is set, the badge spot shows the plain normal frame.
    EXPECT_TRUE(SameColor(At(hwnd, badge.x, badge.y), kFrameColors[0])) << "no badge yet";
    display->MoveMouse(Screen(inside.x, inside.y));
    Pump();
    EXPECT_EQ(b->GetState(), 1);
    EXPECT_NE(display->Cursor(), LoadCursorW(nullptr, IDC_HAND)) << "hover keeps the cursor";
    // The mouse moves off the button but stays on the 300 x 200 panel, so the looks below start
    // from the normal state.
    display->MoveMouse(Screen(250, 150));

    b->SetUpgradeStatus(1);
    EXPECT_EQ(b->GetUpgradeStatus(), 1);
    // The steps run in order and build on each other. "released" expects frame 1 because the mouse
    // is still over the button, and "disabled" comes last because it stays in force afterwards.
    const struct {
        const char* what;
        std::function<void()> act;
        int frame;
    } looks[] = {
        {"normal", [] {}, 0},
        {"hover", [&] { display->MoveMouse(Screen(inside.x, inside.y)); }, 1},
        {"pressed", [&] { display->PressButton(Screen(inside.x, inside.y)); }, 2},
        {"released", [&] { display->ReleaseButton(Screen(inside.x, inside.y)); }, 1},
        {"disabled", [&] { b->SetEnabled(0); }, 3},
    };
    for (const auto& look : looks) {
        look.act();
        Pump();
        EXPECT_TRUE(SameColor(At(hwnd, badge.x, badge.y), kRed)) << look.what;
        // The point (45, 70) sits near the button's bottom-left corner, far from the badge, so it
        // samples only the frame.
        EXPECT_TRUE(SameColor(At(hwnd, 45, 70), kFrameColors[look.frame])) << look.what;
        // A 16-pixel badge ending at x = 140 covers columns 124..139, so column 123 is the first
        // frame pixel to its left.
        EXPECT_TRUE(SameColor(At(hwnd, 140 - 17, 40 + 8), kFrameColors[look.frame]))
            << look.what << ": left of the 16-pixel badge";
    }
    // Only the press and the release send notes. Hovering, disabling and the badge itself send
    // none.
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));

    b->SetUpgradeStatus(0);
    // The button is still disabled from the last look, so with the badge gone the spot shows frame
    // 3.
    EXPECT_TRUE(SameColor(At(hwnd, badge.x, badge.y), kFrameColors[3]));
}

TEST_F(DeviceStatusTest, SettingTheSameStatusTwiceRepaintsOnce) {
    RecordingOwner owner;
    // The control is built without a window, so the owner's recorded updates count the repaint
    // requests.
    UpgradeButton b(&owner, 245, CRect(0, 0, 100, 38), L"Firmware", 1, 1);
    b.SetUpgradeStatus(1);
    b.SetUpgradeStatus(1);
    ASSERT_EQ(owner.updates.size(), 1u);
    EXPECT_EQ(owner.updates[0].code, 1);
}

class BatteryTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Each skin is a single colour, so any pixel tells which picture drew it.
        app.WriteSkin("outline.png", 34, 16, kOutline);
        app.WriteSkin("level.png", 34, 16, kLevel);
        app.WriteSkin("charge.png", 16, 16, kCharge);
        hwnd = dlg.Open();
        EXPECT_EQ(dlg.Add<MPanel>(50, CRect(250, 0, 300, 50), 1)
                      ->CreateControl(L"BatteryCtrl", 47, CRect(), L"", 1, 1),
                  nullptr)
            << "only the window's factory makes it";
        // The enabled argument here is 0, yet the gauge reports itself enabled just below.
        battery =
            static_cast<BatteryCtrl*>(dlg.CreateControl(L"BatteryCtrl", 46, kGauge, L"", 1, 0));
        ASSERT_NE(battery, nullptr);
        EXPECT_EQ(battery->IsEnabled(), 1) << "always enabled";
        ASSERT_EQ(battery->SetImage(L"outline.png", 1), 1);
        ASSERT_EQ(battery->SetBatteryIcon(L"level.png", L"charge.png"), 1);
        battery->SetFontWidth(6);  // text that stays in the outline's middle
    }
    // Whether the level picture shows at `x` pixels into the outline, by its bottom row.
    bool LevelAt(int x) { return SameColor(At(hwnd, kGauge.left + x, kGauge.top + 15), kLevel); }
    // Any pixel in the 34 x 16 outline that is neither the outline nor the level colour counts as
    // text. Alpha is forced opaque before comparing.
    bool TextShown() {
        const CRect middle(kGauge.left, kGauge.top, kGauge.left + 34, kGauge.top + 16);
        const LumoUI::HeadlessImage shown = Shown(hwnd);
        for (int y = middle.top; y < middle.bottom; ++y) {
            for (int x = middle.left; x < middle.right; ++x) {
                const ARGB c = shown.Color(x, y) | 0xFF000000;
                if (!SameColor(c, kOutline) && !SameColor(c, kLevel)) {
                    return true;
                }
            }
        }
        return false;
    }

    static constexpr ARGB kOutline = 0xFF203040;
    static constexpr ARGB kLevel = 0xFF20C040;
    static constexpr ARGB kCharge = 0xFFE0E000;
    // The bolt is sampled 34 + 5 + 8 pixels in, which is x = 67, y = 28 in the window.
    const CRect kGauge{20, 20, 120, 44};
    TestDialog dlg;
    HWND hwnd = nullptr;
    BatteryCtrl* battery = nullptr;
};

TEST_F(BatteryTest, TheLevelFillsFromTheLeftAndIsWrittenOverTheOutline) {
    EXPECT_EQ(battery->GetBatteryLevel(), 100);
    EXPECT_TRUE(LevelAt(33));
    // 150 clamps to 100 and -20 clamps to 0. A level of 1 is 0.34 of a pixel, so nothing fills,
    // but its text still shows.
    const struct {
        int given;
        int level;
        int lastFilled;  // -1: none
    } cases[] = {
        {50, 50, 16},    // 50 % of 34 pixels
        {150, 100, 33},  // above 100
        {-20, 0, -1},    // below 0: empty, and no text
        {1, 1, -1},      // less than a pixel
    };
    for (const auto& c : cases) {
        battery->SetBatteryInfo(c.given, 0);
        EXPECT_EQ(battery->GetBatteryLevel(), c.level) << c.given;
        if (c.lastFilled >= 0) {
            EXPECT_TRUE(LevelAt(c.lastFilled)) << c.given;
        }
        // When lastFilled is -1, this checks that column 0 is empty.
        EXPECT_FALSE(LevelAt(c.lastFilled + 1)) << c.given;
        EXPECT_EQ(TextShown(), c.level != 0) << c.given;
        EXPECT_TRUE(SameColor(At(hwnd, kGauge.left + 34 + 5 + 8, kGauge.top + 8), kBackground))
            << "no bolt while not charging";
    }
    EXPECT_EQ(battery->GetTitle(), L"1%");
}

TEST_F(BatteryTest, ChargingShowsTheBoltAndAnimatesOnlyWhileCharging) {
    EXPECT_EQ(battery->IsRunTimer(), 0) << "nothing to animate";
    // 40 % of 34 is 13.6 pixels, so column 12 is filled and column 14 is empty, whichever way the
    // fraction is rounded.
    battery->SetBatteryInfo(40, 1);
    EXPECT_EQ(battery->IsRunTimer(), 1);
    EXPECT_EQ(battery->HasAnimationWork(), 1) << "keeps the window's animation timer awake";
    EXPECT_TRUE(SameColor(At(hwnd, kGauge.left + 34 + 5 + 8, kGauge.top + 8), kCharge));
    EXPECT_FALSE(TextShown());
    EXPECT_TRUE(LevelAt(12)) << "the fill starts at the level";
    EXPECT_FALSE(LevelAt(14));

    int ticks = 0;
    // The limit of 1000 ticks ends the loop if the fill never reaches 100.
    while (battery->GetChargeFill() < 100 && ticks < 1000) {
        battery->OnTimer();
        ++ticks;
    }
    // Going from 40 to 100 in steps of 2 takes 30 steps.
    EXPECT_EQ(ticks, 30 * BatteryCtrl::kTicksPerStep) << "2 % every 5 ticks up to full";
    EXPECT_TRUE(LevelAt(33));
    // One more step after reaching full wraps the fill back to the battery level.
    for (int i = 0; i < BatteryCtrl::kTicksPerStep; ++i) {
        battery->OnTimer();
    }
    EXPECT_EQ(battery->GetChargeFill(), 40) << "and again from the level";

    // When charging stops, the timer and the animation request end, and the text and background
    // return in place of the bolt.
    battery->SetBatteryInfo(40, 0);
    EXPECT_EQ(battery->IsRunTimer(), 0);
    EXPECT_EQ(battery->HasAnimationWork(), 0) << "lets it sleep";
    EXPECT_TRUE(TextShown());
    EXPECT_TRUE(SameColor(At(hwnd, kGauge.left + 34 + 5 + 8, kGauge.top + 8), kBackground));
}

}  // namespace
}  // namespace controlstest
