// The colour controls the program does not place: the hue/saturation palette, the colour
// panel keeping its parts in step, the row of presets, the colour drop-down face, and the
// colour scale they share.
#include "controls_test_support.h"
#include "lumoui/controls/c_color_button.h"
#include "lumoui/controls/c_color_combo.h"
#include "lumoui/controls/c_color_palette.h"
#include "lumoui/controls/c_color_select.h"
#include "lumoui/controls/c_edit_wnd.h"
#include "lumoui/controls/hsb_color.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/controls/m_palette.h"
#include "lumoui/controls/m_spin_button.h"

namespace controlstest {
namespace {

using namespace LumoUI;

// Fixture shared by the colour tests: it owns one TestDialog, and its helpers open a window big
// enough for the colour panel, click at client points, and collect the colours one control
// reported.
class ColourPanelsTest : public ControlsTest {
protected:
    // A window large enough for the colour panel, its client area at (100, 100) as usual.
    HWND OpenLarge() {
        const HWND hwnd =
            dlg.Create(nullptr, L"Colours", WS_POPUP | WS_VISIBLE, 0, CRect(100, 100, 500, 400));
        // The pump lets the new window handle its creation messages before a test adds controls to
        // it.
        Pump();
        return hwnd;
    }
    void ClickAt(CPoint pt) {
        // Each click comes a second after whatever came before, and the pointer is moved there
        // first, so the control sees the hover before the press.
        display->AdvanceTime(1000);
        display->MoveMouse(Screen(pt.x, pt.y));
        display->Click(Screen(pt.x, pt.y));
        Pump();
    }
    // Collects the lparam of every MN_COLORCHANGED note from control `id`, oldest first. Notes
    // from other ids and codes are skipped, and dlg.notes is left as it is, so each call sees
    // every pick so far.
    std::vector<COLORREF> Picks(UINT id) const {
        std::vector<COLORREF> colours;
        for (const auto& n : dlg.notes) {
            if (n.code == MN_COLORCHANGED && n.id == id) {
                colours.push_back(static_cast<COLORREF>(n.lparam));
            }
        }
        return colours;
    }

    TestDialog dlg;
};

// Hue is in degrees and saturation and brightness run up to 200. For example, RGB(64, 64, 64)
// gives a brightness of 64 / 255 * 200 ≈ 50.2, stored as 50, and orange's green of 128 gives a hue
// of 128 / 255 * 60 ≈ 30.
TEST(HsbColorTest, ColoursGoToTheScaleAndBack) {
    const struct {
        COLORREF color;
        HsbColor hsb;
    } cases[] = {
        {RGB(255, 0, 0), {0, 200, 200}},   {RGB(0, 255, 0), {120, 200, 200}},
        {RGB(0, 0, 255), {240, 200, 200}}, {RGB(255, 255, 255), {0, 0, 200}},
        {RGB(0, 0, 0), {0, 0, 0}},         {RGB(255, 128, 0), {30, 200, 200}},
        {RGB(64, 64, 64), {0, 0, 50}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorrefToHsb(c.color), c.hsb) << std::hex << c.color;
        // The way back may be one step off in each channel because of rounding: brightness 50
        // comes back as 50 * 255 / 200 = 63.75, which rounds to 64.
        const COLORREF back = HsbToColorref(c.hsb);
        EXPECT_LE(std::abs(GetRValue(back) - GetRValue(c.color)), 1) << std::hex << c.color;
        EXPECT_LE(std::abs(GetGValue(back) - GetGValue(c.color)), 1) << std::hex << c.color;
        EXPECT_LE(std::abs(GetBValue(back) - GetBValue(c.color)), 1) << std::hex << c.color;
    }
    // A hue of 360 wraps to 0, which is red. A hue of -120 wraps to 240, which is blue, and
    // saturation 500 and brightness 900 are cut down to 200.
    EXPECT_EQ(HsbToColorref({360, 200, 200}), RGB(255, 0, 0)) << "the hue goes round";
    EXPECT_EQ(HsbToColorref({-120, 500, 900}), RGB(0, 0, 255)) << "the others are limited";
}

TEST_F(ColourPanelsTest, ThePalettePicksHueAndSaturationInItsFieldAndBrightnessInItsBar) {
    const HWND hwnd = OpenLarge();
    auto* palette = dynamic_cast<MPalette*>(
        dlg.CreateControl(L"MPalette", 40, CRect(20, 20, 220, 200), L"", 1, 0));
    ASSERT_NE(palette, nullptr);
    const CRect field = palette->GetFieldRect();
    const CRect bar = palette->GetBarRect();
    // The field is inset 6 pixels from the control's rectangle (20, 20, 220, 200). The bar is 12
    // pixels high, sits 8 pixels below the field, and ends 6 pixels above the control's bottom.
    EXPECT_EQ(field, CRect(26, 26, 214, 174));
    EXPECT_EQ(bar, CRect(26, 182, 214, 194));
    // The top byte is dropped, so the colour reads back as its plain RGB value.
    palette->SetSelectColor(RGB(12, 34, 56) | 0xFF000000);
    EXPECT_EQ(palette->GetSelectColor(), RGB(12, 34, 56)) << "kept as given";
    palette->SetSelectColor(RGB(255, 0, 0));
    EXPECT_TRUE(dlg.notes.empty()) << "set by the program, not reported";

    // Half way across the top: full saturation at hue 180, cyan; shown so in the field.
    ClickAt(CPoint(field.left + field.Width() / 2, field.top));
    // The field is 188 pixels wide, so the click lands at x = 26 + 94 = 120, half of the 360
    // degrees of hue. The top row is full saturation.
    ASSERT_EQ(Picks(40).size(), 1u);
    EXPECT_EQ(palette->GetHsb(), (HsbColor{180, 200, 200}));
    EXPECT_EQ(Picks(40)[0], RGB(0, 255, 255));
    // Eight pixels right of the middle is 8 / 188 * 360 ≈ 15 degrees further round, so the field
    // should show hue 195 there.
    EXPECT_TRUE(SameColor(At(hwnd, field.left + field.Width() / 2 + 8, field.top + 1),
                          ArgbFromColorref(HsbToColorref({180 + 15, 200, 200}))));

    // A drag from the bar's left end (black) out past its right end (full brightness).
    display->AdvanceTime(1000);
    // The bar is 12 pixels high, so bar.top + 6 is its middle row.
    display->MoveMouse(Screen(bar.left, bar.top + 6));
    display->PressButton(Screen(bar.left, bar.top + 6));
    Pump();
    // The press alone already reports a pick: brightness 0 at the bar's left end gives black.
    EXPECT_EQ(Picks(40).back(), RGB(0, 0, 0));
    display->MoveMouse(Screen(bar.right + 50, bar.top + 6));
    Pump();
    display->ReleaseButton(Screen(bar.right + 50, bar.top + 6));
    Pump();
    // Hue and saturation stay as the earlier field click set them. Brightness is cut to 200 even
    // though the pointer ended 50 pixels past the bar.
    EXPECT_EQ(palette->GetHsb(), (HsbColor{180, 200, 200})) << "limited to the bar's end";
    // Dragged from the field's bottom row past it: no saturation, grey at full brightness.
    display->AdvanceTime(1000);
    // field.bottom - 1 is the field's last row. The drag goes 100 pixels below it and is held to
    // that row.
    display->MoveMouse(Screen(field.left + 2, field.bottom - 1));
    display->PressButton(Screen(field.left + 2, field.bottom - 1));
    display->MoveMouse(Screen(field.left + 2, field.bottom + 100));
    display->ReleaseButton(Screen(field.left + 2, field.bottom + 100));
    Pump();
    EXPECT_EQ(palette->GetHsb().saturation, 0) << "the bottom row is grey";
    // Saturation 0 with the full brightness left by the bar drag gives white.
    EXPECT_EQ(palette->GetSelectColor(), RGB(255, 255, 255));
}

TEST_F(ColourPanelsTest, TheColourPanelKeepsItsPartsInStep) {
    OpenLarge();
    auto* panel = dynamic_cast<CColorPalette*>(
        dlg.CreateControl(L"CColorPalette", 41, CRect(0, 0, 310, 215), L"", 1, 1));
    ASSERT_NE(panel, nullptr);
    // Spins 0, 1 and 2 hold the red, green and blue channels, each from 0 to 255.
    const auto channels = [&] {
        return std::vector<int>{panel->GetSpin(0)->GetValue(), panel->GetSpin(1)->GetValue(),
                                panel->GetSpin(2)->GetValue()};
    };
    // A colour set by the program reaches the spins, the hex text and the palette without being
    // reported.
    panel->SetSelectColor(RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(channels(), (std::vector<int>{0x12, 0x34, 0x56}));
    EXPECT_EQ(panel->GetHexEdit()->GetEditText(), L"123456");
    EXPECT_EQ(panel->GetPalette()->GetSelectColor(), RGB(0x12, 0x34, 0x56));
    EXPECT_TRUE(Picks(41).empty());

    // A preset (green, the fourth) sets everything and is reported once.
    ClickAt(CPoint(10 + 3 * 30 + 12, 185 + 12));
    EXPECT_EQ(Picks(41), (std::vector<COLORREF>{RGB(0, 255, 0)}));
    EXPECT_EQ(channels(), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(panel->GetHexEdit()->GetEditText(), L"00ff00");
    EXPECT_EQ(panel->GetPreset(3)->GetCheck(), 1);

    // Red one step up: the colour is no preset any more.
    ClickAt(CPoint(225 + 70 - 8, 62 + 4));
    EXPECT_EQ(Picks(41).back(), RGB(1, 255, 0));
    EXPECT_EQ(panel->GetHexEdit()->GetEditText(), L"01ff00");
    EXPECT_EQ(panel->GetPreset(3)->GetCheck(), 0);

    // Six hexadecimal digits typed: orange, the second preset.
    ClickAt(CPoint(260, 62 + 3 * 30 + 12));
    ASSERT_NE(panel->GetHexEdit()->GetEditWindow(), nullptr);
    // Selecting all the text makes the typed digits replace it rather than add to it.
    panel->GetHexEdit()->GetEditWindow()->SendMessageW(EM_SETSEL, 0, -1);
    display->TypeText(L"FF8000");
    Pump();
    EXPECT_EQ(Picks(41).back(), RGB(255, 128, 0));
    EXPECT_EQ(channels(), (std::vector<int>{255, 128, 0}));
    EXPECT_EQ(panel->GetPreset(1)->GetCheck(), 1);

    // Something else typed changes nothing and is replaced when the editing ends.
    const size_t picks = Picks(41).size();
    panel->GetHexEdit()->GetEditWindow()->SendMessageW(EM_SETSEL, 0, -1);
    display->TypeText(L"12zz");
    Pump();
    EXPECT_EQ(Picks(41).size(), picks);
    // Clicking away ends the editing, and the field is rewritten from the current colour, in lower
    // case.
    ClickAt(CPoint(280, 20));  // the panel's free corner
    EXPECT_EQ(panel->GetHexEdit()->GetEditText(), L"ff8000");

    // The palette's bar at its left end: black.
    const CRect bar = panel->GetPalette()->GetBarRect();
    // The left end of the bar is brightness 0, which gives black, and the spins follow the
    // palette.
    ClickAt(CPoint(bar.left, bar.top + 6));
    EXPECT_EQ(Picks(41).back(), RGB(0, 0, 0));
    EXPECT_EQ(channels(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(panel->GetSelectColor(), RGB(0, 0, 0));
}

TEST_F(ColourPanelsTest, ThePresetRowSelectsByIndexColourOrPress) {
    OpenLarge();
    auto* row = dynamic_cast<CColorSelect*>(
        dlg.CreateControl(L"CColorSelect", 42, CRect(10, 10, 250, 34), L"", 1, 1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetColorIndex(), 0) << "red to begin with";
    // Index 2 is accepted and returns 1. Indexes 8 and -1 return 0 and leave index 2 selected.
    EXPECT_EQ(row->SetColorIndex(2), 1);
    EXPECT_EQ(row->GetSelectColor(), RGB(255, 255, 0));
    EXPECT_EQ(row->SetColorIndex(8), 0);
    EXPECT_EQ(row->SetColorIndex(-1), 0);
    EXPECT_EQ(row->GetColorIndex(), 2);
    row->SetSelectColor(RGB(1, 2, 3));
    // A colour that matches no preset is kept as given, with index -1.
    EXPECT_EQ(row->GetColorIndex(), -1);
    EXPECT_EQ(row->GetSelectColor(), RGB(1, 2, 3));

    // The swatches are spaced 30 pixels apart from x 10, so the sixth is clicked at 10 + 150 + 12
    // = 172.
    ClickAt(CPoint(10 + 5 * 30 + 12, 22));  // the sixth swatch, blue
    EXPECT_EQ(Picks(42), (std::vector<COLORREF>{RGB(0, 0, 255)}));
    EXPECT_EQ(row->GetColorIndex(), 5);
    EXPECT_EQ(row->GetSelectColor(), RGB(0, 0, 255));
}

TEST_F(ColourPanelsTest, TheDropDownFaceShowsItsColourAndClicksAsAButton) {
    const HWND hwnd = OpenLarge();
    auto* combo = dlg.Add<CColorCombo>(43, CRect(20, 20, 170, 58), L"", 1, 1);
    // The 0xAA top byte is dropped, as the next check shows.
    combo->SetAreaColor(0xAA00C040);
    EXPECT_EQ(combo->GetAreaColor(), 0x00C040u);
    const CRect area = combo->GetAreaRect();
    // The drop button takes 170 - 132 = 38 pixels across, the same as the control's height of 58 -
    // 20.
    EXPECT_EQ(area, CRect(26, 26, 132, 52)) << "left of a square drop button";
    const CPoint middle = area.CenterPoint();
    EXPECT_TRUE(SameColor(At(hwnd, middle.x, middle.y), ArgbFromColorref(0x00C040)));
    ClickAt(middle);
    // A click on the face gives a press and a click, not a colour change.
    EXPECT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED, MN_CLICKED}));
    combo->SetEnabled(0);
    EXPECT_FALSE(SameColor(At(hwnd, middle.x, middle.y), ArgbFromColorref(0x00C040)))
        << "veiled while disabled";
}

}  // namespace
}  // namespace controlstest
