// Colour pickers: swatches in every state (plain, with the rainbow skin, with the border),
// a group with one checked, the colour wheel as made, picked and dragged past its rim (each
// with a swatch of the colour it reported), the hue/saturation palette, the colour panel,
// the row of presets and the colour drop-down face.
#include <memory>

#include "lumoui/controls/c_color_button.h"
#include "lumoui/controls/c_color_combo.h"
#include "lumoui/controls/c_color_palette.h"
#include "lumoui/controls/c_color_select.h"
#include "lumoui/controls/circle_palette.h"
#include "lumoui/controls/m_palette.h"
#include "scene.h"

using namespace LumoUI;

// Each swatch's column sets its state in the order of the headings: 0 plain, 1 hovered, 2 pressed,
// 3 disabled, 4 checked, 5 checked and hovered.
GALLERY_SCENE(colour_buttons, 760, 330) {
    const gallery::Grid grid = scene.Columns(
        {L"Normal", L"Hover", L"Pressed", L"Disabled", L"Checked", L"Checked, hover"}, 110, 40, 22);
    // One look per grid row; a null image leaves the swatch unskinned, and every swatch in a row
    // gets the same colour, border setting and size.
    struct Row {
        COLORREF color;
        const wchar_t* image;
        bool border;
        CSize size;
    };
    // The rows are a red plain 30 x 30 swatch, a black one under the rainbow skin, and a cyan
    // bordered one at 50 x 40.
    const Row rows[] = {
        {RGB(255, 0, 0), nullptr, false, CSize(30, 30)},
        {RGB(0, 0, 0), L"btn_colorful.png", false, CSize(30, 30)},
        {RGB(0, 255, 255), nullptr, true, CSize(50, 40)},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column) {
            auto* swatch = scene.Add<CColorButton>(L"CColorButton",
                                                   CRect(grid.At(column, row), rows[row].size));
            // If the scene cannot make a swatch, it stops building, and the swatches after it are
            // left out.
            if (swatch == nullptr) {
                return;
            }
            swatch->SetColor(rows[row].color);
            swatch->SetVisibleBorder(rows[row].border);
            if (rows[row].image != nullptr) {
                swatch->SetImage(rows[row].image, 4);
            }
            // A group of its own per swatch, so that each keeps the check it is given.
            swatch->SetGroupName(std::to_wstring(row * 6 + column).c_str());
            // Columns 4 and 5 are both checked, so column 5 shows the checked look with hover on
            // top.
            if (column >= 4) {
                swatch->SetCheck(1);
            }
            if (column == 1 || column == 5) {
                scene.Hover(swatch);
            } else if (column == 2) {
                scene.Press(swatch);
            } else if (column == 3) {
                swatch->SetEnabled(0);
            }
        }
    }
    // One group as the light page places it: the rainbow first, then the colours, 35 apart.
    const COLORREF colours[] = {0,        0x0000FF, 0x00FF00, 0xFF0000,
                                0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // The swatches are 35 apart from the row origin: the eighth starts at 7 * 35 = 245 and ends at
    // 275.
    for (int i = 0; i < 8; ++i) {
        auto* swatch = scene.Add<CColorButton>(L"CColorButton",
                                               CRect(grid.At(0, 3, i * 35, 0), CSize(30, 30)));
        if (swatch == nullptr) {
            return;
        }
        swatch->SetColor(colours[i]);
        // All eight share this group name, and only index 3 gets a check.
        swatch->SetGroupName(L"IDC_LIGHT_STC_COLORS");
        if (i == 0) {
            swatch->SetImage(L"btn_colorful.png", 4);
        }
        if (i == 3) {
            swatch->SetCheck(1);
        }
    }
    // The caption starts 290 to the right, clear of the last swatch, which ends at 275.
    scene.Caption(CRect(grid.At(0, 3, 290, 0), CSize(400, 30)),
                  L"A group of eight, blue checked. Rows: plain, rainbow skin, border.", 11);
}

GALLERY_SCENE(colour_wheel, 760, 300) {
    const gallery::Grid grid = scene.Columns(
        {L"As made", L"Centre picked", L"Dragged past the rim", L"No image"}, 180, 131, 20);
    // These are zero-filled arrays of pointers, so the lambda below captures copies of them and
    // still reaches the controls.
    CirclePalette* wheels[4] = {};
    CColorButton* picked[4] = {};
    for (int column = 0; column < 4; ++column) {
        wheels[column] =
            scene.Add<CirclePalette>(L"CirclePalette", CRect(grid.At(column, 0), CSize(131, 131)));
        picked[column] = scene.Add<CColorButton>(L"CColorButton",
                                                 CRect(grid.At(column, 0, 0, 141), CSize(60, 30)));
        if (wheels[column] == nullptr || picked[column] == nullptr) {
            return;
        }
        // Column 3 keeps no image, matching its "No image" heading.
        if (column != 3) {
            wheels[column]->SetImage(L"img_circlepalette.png", 1);
        }
        picked[column]->SetVisibleBorder(true);
        // Every swatch first shows what its wheel reports as made; the callback later overwrites
        // columns 1 and 2.
        picked[column]->SetColor(wheels[column]->GetSelectColor());
    }
    scene.Caption(CRect(grid.At(0, 0, 0, 180), CSize(700, 16)),
                  L"Below each wheel: the colour it reported.", 11);
    // The pick and the drag run in this callback, after the scene is shown, so they work on the
    // wheels' placed rectangles.
    scene.AfterShow([wheels, picked] {
        const CPoint centre = wheels[1]->GetRect().CenterPoint();
        // The thumb is moved to the wheel's own centre, and the colour is then read back for the
        // swatch below.
        wheels[1]->MoveThumbPos(centre);
        picked[1]->SetColor(wheels[1]->GetSelectColor());
        // A drag from the marker towards the upper left, ending far outside the wheel.
        CirclePalette* dragged = wheels[2];
        // The button goes down on the marker's centre, so the moves that follow drag the marker
        // itself.
        const CPoint start = dragged->GetThumbRect().CenterPoint();
        dragged->OnLButtonDown(MK_LBUTTON, start);
        const CPoint c = dragged->GetRect().CenterPoint();
        // Each step moves 12 left and 4 up from the centre; step 10 reaches (-120, -40), about 126
        // pixels out, well past the 65-pixel radius of a 131-wide wheel.
        for (int step = 1; step <= 10; ++step) {
            dragged->OnMouseMove(MK_LBUTTON, CPoint(c.x - step * 12, c.y - step * 4));
        }
        // The release point equals the last move, so the button up does not shift the pick.
        dragged->OnLButtonUp(0, CPoint(c.x - 120, c.y - 40));
        // The swatch shows the colour the wheel reports after the release.
        picked[2]->SetColor(dragged->GetSelectColor());
    });
}

// This scene places its controls by fixed rectangles instead of a grid.
GALLERY_SCENE(colour_panels, 900, 480) {
    scene.Caption(CRect(20, 48, 220, 64), L"Hue and saturation palette", 11);
    auto* palette = scene.Add<MPalette>(L"MPalette", CRect(20, 70, 220, 250));
    if (palette != nullptr) {
        palette->SetSelectColor(RGB(40, 160, 240));
    }
    scene.Caption(CRect(250, 48, 560, 64), L"Colour panel", 11);
    auto* panel = scene.Add<CColorPalette>(L"CColorPalette", CRect(250, 70, 560, 285));
    if (panel != nullptr) {
        panel->SetSelectColor(RGB(0, 255, 255));
    }
    scene.Caption(CRect(600, 48, 880, 64), L"Preset row, yellow selected", 11);
    auto* presets = scene.Add<CColorSelect>(L"CColorSelect", CRect(600, 70, 880, 94));
    if (presets != nullptr) {
        // The caption above names entry 2 as yellow.
        presets->SetColorIndex(2);
    }
    scene.Caption(CRect(20, 300, 880, 316),
                  L"Colour drop-down face: normal, hover, pressed, disabled, no skin", 11);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 200, 80), RGB(40, 120, 255),
                                RGB(255, 200, 0), RGB(200, 0, 255)};
    for (int i = 0; i < 5; ++i) {
        auto* combo = scene.Adopt(std::make_unique<CColorCombo>(
            &scene, scene.TakeId(), CRect(CPoint(20 + i * 170, 322), CSize(150, 38)), L"", 1, 1));
        combo->SetAreaColor(colours[i]);
        // Index 4 gets no skin, which matches the caption's "no skin".
        if (i != 4) {
            combo->SetImage(L"img_combobox.png", 4);
        }
        if (i == 1) {
            scene.Hover(combo);
        } else if (i == 2) {
            scene.Press(combo);
        } else if (i == 3) {
            combo->SetEnabled(0);
        }
    }
}
