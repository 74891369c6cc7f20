// Buttons, check and radio buttons, labels, pictures, sliders and the other small controls
// the toolkit offers, each in the states it can show, with long, empty and astral titles.
#include "lumoui/controls/c_check_button.h"
#include "lumoui/controls/c_help_button.h"
#include "lumoui/controls/c_icon_button.h"
#include "lumoui/controls/c_image_button.h"
#include "lumoui/controls/c_photo_frame.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/c_slider_picture.h"
#include "lumoui/controls/c_switch_button.h"
#include "lumoui/controls/c_text_button.h"
#include "lumoui/controls/c_timer_button.h"
#include "lumoui/controls/m_button.h"
#include "lumoui/controls/m_picture.h"
#include "lumoui/controls/m_progress.h"
#include "lumoui/controls/m_slider.h"
#include "lumoui/controls/m_spin_button.h"
#include "lumoui/controls/m_text.h"
#include "scene.h"

using namespace LumoUI;

namespace {

// Longer than any cell it is put in (112 to 230 pixels), to show how titles overflow.
const wchar_t* const kLong =
    L"Apply these settings to every profile of the keyboard, now and whenever it connects";
// Characters outside the Basic Multilingual Plane; where wchar_t is 16 bits, each one takes a
// surrogate pair.
const wchar_t* const kAstral = L"Keys \U0001F3B9 \U0001D11E \U00020BB7";

// The four looks of a push button: as made, hovered, pressed, disabled.
template <typename T>
void FourStates(gallery::SceneWindow& scene, const gallery::Grid& grid, int row,
                const wchar_t* className, const wchar_t* title, void (*setUp)(T&)) {
    // The column chooses the pose: 0 as made, 1 hovered, 2 pressed, 3 disabled. setUp runs first,
    // so the image is in place before the pose.
    for (int column = 0; column < 4; ++column) {
        T* button = scene.Add<T>(className, grid.Cell(column, row), title);
        // A missing button ends the row; Add has already noted the problem.
        if (button == nullptr) {
            return;
        }
        setUp(*button);
        if (column == 1) {
            scene.Hover(button);
        } else if (column == 2) {
            scene.Press(button);
        } else if (column == 3) {
            button->SetEnabled(0);
        }
    }
}

}  // namespace

// Rows 0 to 3 are push buttons in four poses with short, long, astral and empty titles; row 4
// holds three image buttons per column.
GALLERY_SCENE(buttons, 660, 420) {
    const gallery::Grid grid =
        scene.Columns({L"Normal", L"Hover", L"Pressed", L"Disabled"}, 140, 38, 20);
    auto apply = [](MButton& b) {
        b.SetImage(L"btn_apply.png", 4);
        b.SetFrameSize(8);
    };
    FourStates<MButton>(scene, grid, 0, L"MButton", L"Apply", apply);
    FourStates<MButton>(scene, grid, 1, L"MButton", kLong, apply);
    FourStates<MButton>(scene, grid, 2, L"MButton", kAstral, apply);
    FourStates<MButton>(scene, grid, 3, L"MButton", L"", apply);
    // Columns 0 to 2 use the first three strips; column 3 uses the last three.
    const wchar_t* const strips[] = {L"main_sysbtn_close.png",   L"main_sysbtn_min.png",
                                     L"main_sysbtn_website.png", L"imgbtn_add.png",
                                     L"imgbtn_edit.png",         L"btn_colorful.png"};
    for (int column = 0; column < 4; ++column) {
        for (int i = 0; i < 3; ++i) {
            // Three 30x30 buttons per 140-wide cell, 38 apart: x offsets 0, 38 and 76, the last
            // ending at 106.
            const CRect cell(grid.At(column, 4, i * 38, 0), CSize(30, 30));
            auto* b = scene.Add<CImageButton>(L"CImageButton", cell, L"Close");
            if (b == nullptr) {
                return;
            }
            // Example: column 3, i = 1 picks strips[4], imgbtn_edit.png.
            b->SetImage(strips[column == 3 ? i + 3 : i], 4);
            if (column == 3 && i == 2) {
                b->SetIconImage(L"icon/icon_pc.png", 1);
            }
            if (column == 1) {
                scene.Hover(b);
            } else if (column == 2) {
                scene.Press(b);
            } else if (column == 3 && i == 0) {
                b->SetEnabled(0);
            }
        }
    }
    // Row 5 would start at y 76 + 5 × 58 = 366; 12 up puts the caption at 354, just below the
    // image buttons that end at 346.
    scene.Caption(CRect(grid.At(0, 5, 0, -12), CSize(620, 16)),
                  L"Push buttons: short, long, astral and no title. Image buttons; last column: "
                  L"disabled, normal, with an icon.",
                  11);
}

// Eight 112-wide columns 16 apart end at x 20 + 7 × 128 + 112 = 1028, inside the 1040-wide window.
GALLERY_SCENE(check_radio, 1040, 330) {
    const gallery::Grid grid = scene.Columns({L"Unchecked", L"Hover", L"Pressed", L"Disabled",
                                              L"Checked", L"Hover", L"Pressed", L"Disabled"},
                                             112, 24, 14);
    struct Row {
        const wchar_t* className;
        const wchar_t* image;
        const wchar_t* title;
        UINT align;
    };
    // Only the "Centred" row is given alignment 1; every other row uses 0.
    const Row rows[] = {
        {L"CCheckButton", L"btn_checkbox.png", L"Sound", 0},
        {L"CCheckButton", L"btn_checkbox.png", kLong, 0},
        {L"CRadioButton", L"btn_radiobox.png", L"Wave", 0},
        {L"CRadioButton", L"btn_radiobox.png", L"Centred", 1},
        {L"CRadioButton", L"btn_radiobox.png", kAstral, 0},
        {L"CCheckButton", L"btn_checkbox.png", L"", 0},
    };
    for (int row = 0; row < 6; ++row) {
        const Row& r = rows[row];
        for (int column = 0; column < 8; ++column) {
            auto* box = scene.Add<MControlFont>(r.className, grid.Cell(column, row), r.title);
            if (box == nullptr) {
                return;
            }
            box->SetImage(r.image, 8);
            box->SetAlignment(r.align);
            // The radio cast is tried before the check-button cast, so a radio button never
            // reaches the second branch.
            if (auto* radio = dynamic_cast<CRadioButton*>(box)) {
                // A group of its own per button, so that each keeps the check it is given.
                radio->SetGroupName(std::to_wstring(row * 8 + column).c_str());
                // The right four columns are checked, the left four not.
                radio->SetCheck(column >= 4 ? 1 : 0);
            } else if (auto* check = dynamic_cast<CCheckButton*>(box)) {
                check->SetCheck(column >= 4 ? 1 : 0);
            }
            // column % 4 repeats the four poses in both halves: columns 1 and 5 hovered, 2 and 6
            // pressed, 3 and 7 disabled.
            switch (column % 4) {
                case 1:
                    scene.Hover(box);
                    break;
                case 2:
                    scene.Press(box);
                    break;
                case 3:
                    box->SetEnabled(0);
                    break;
                default:
                    break;
            }
        }
    }
}

GALLERY_SCENE(labels, 780, 460) {
    const gallery::Grid grid = scene.Columns({L"Left", L"Centred", L"Right"}, 230, 36, 16);
    // One pair per column, passed as both arguments of SetAlignment to every label in that column.
    const UINT aligns[][2] = {{0, 0}, {1, 4}, {2, 8}};
    for (int column = 0; column < 3; ++column) {
        auto* label = scene.Add<MText>(L"MText", grid.Cell(column, 0), L"Brightness");
        auto* back = scene.Add<MText>(L"MText", grid.Cell(column, 1), L"With a background");
        auto* shadow = scene.Add<MText>(L"MText", grid.Cell(column, 2), L"With a shadow");
        auto* marked = scene.Add<MText>(L"MText", grid.Cell(column, 3), L"Press the Fn key");
        if (label == nullptr || back == nullptr || shadow == nullptr || marked == nullptr) {
            return;
        }
        for (MText* t : {label, back, shadow, marked}) {
            t->SetAlignment(aligns[column][0], aligns[column][1]);
        }
        back->EnableTextBack(1, Color(0xFF203A5C));
        shadow->SetFontWidth(18);
        shadow->SetFontStyle(FontStyleBold);
        shadow->EnableShadow(1);
        marked->SetMarkText(L"Fn", Color(0xFFED801B), 0);
        // Only the right-hand column shows the marked text with a shadow.
        marked->EnableShadow(column == 2 ? 1 : 0);
    }
    // 3 × 230 + 2 × 16 = 722, the width of all three columns; each half is 361.
    const int wide = 3 * grid.cell.cx + 2 * grid.gap.cx;
    if (auto* icon = scene.Add<MText>(L"MText", CRect(grid.At(0, 4), CSize(wide / 2, 36)),
                                      L"After an icon")) {
        icon->SetImage(L"icon/icon_keyboard.png", 1);
    }
    // Starts 16 pixels after the first half and is 16 narrower, so its right edge meets the third
    // column's at x 742.
    scene.Add<MText>(L"MText", CRect(grid.At(0, 4, wide / 2 + 16, 0), CSize(wide / 2 - 16, 36)),
                     kAstral);
    // The same long title twice: wrapped and centred vertically here, left on one line in the next
    // cell.
    if (auto* multi =
            scene.Add<MText>(L"MText", CRect(grid.At(0, 5), CSize(wide / 2, 64)), kLong)) {
        multi->EnableMultiLine(1);
        multi->EnableVCenter(1);
        multi->EnableTextBack(1, Color(0xFF1A2230));
    }
    if (auto* cut = scene.Add<MText>(
            L"MText", CRect(grid.At(0, 5, wide / 2 + 16, 0), CSize(wide / 2 - 16, 64)), kLong)) {
        cut->EnableTextBack(1, Color(0xFF1A2230));
    }
    // Rows are 52 apart, so row 7 is at y 440; 40 up gives 400, where the 64-high labels of row 5
    // (336 to 400) end.
    scene.Caption(CRect(grid.At(0, 7, 0, -40), CSize(wide, 16)),
                  L"Last rows: an icon, astral characters, a long title wrapped and centred, "
                  L"and cut on one line.",
                  11);
}

GALLERY_SCENE(pictures, 900, 380) {
    const gallery::Grid grid = scene.Columns({L"Natural", L"Right, bottom", L"Tiled", L"Stretched",
                                              L"Nine-grid", L"Margins", L"A part", L"Missing"},
                                             92, 92);
    for (int column = 0; column < 8; ++column) {
        auto* picture = scene.Add<MPicture>(L"MPicture", grid.Cell(column, 0));
        if (picture == nullptr) {
            return;
        }
        // The column picks the file: 7 a file that does not exist, 0 and 1 the keyboard icon, 2
        // and 3 the circle icon, 4 to 6 btn_apply.png; the count is 4 for columns 4 and 5, 2 for 2
        // and 3, else 1.
        picture->SetImage(column == 7  ? L"no_such_picture.png"
                          : column < 2 ? L"icon/icon_keyboard.png"
                          : column < 4 ? L"icon/icon_circle.png"
                                       : L"btn_apply.png",
                          column == 4 || column == 5 ? 4 : (column == 2 || column == 3 ? 2 : 1));
        switch (column) {
            case 0:
                picture->SetAlignment(1, 4);
                break;
            case 1:
                picture->SetAlignment(2, 8);
                break;
            case 2:
                picture->SetShowMode(ShowModeTile, 0);
                break;
            case 3:
                picture->SetShowMode(ShowModeStretch, 0);
                break;
            case 4:
                picture->SetShowMode(ShowModeFrame, 8);
                break;
            case 5:
                picture->SetShowModeMID(12, 4, 12, 4);
                break;
            case 6:
                // Column 6 sets a rectangle of the image and switches the picture to
                // ShowModeCustom.
                picture->SetCustomRect(CRect(60, 0, 120, 38));
                picture->SetShowMode(ShowModeCustom, 0);
                break;
            default:
                break;
        }
    }
    // Row 1 is at y 184, where the caption goes; the second grid starts 20 lower, at 204, with the
    // same 92x92 cells and gaps.
    const gallery::Grid row{grid.At(0, 1, 0, 20), CSize(92, 92), grid.gap};
    scene.Caption(CRect(grid.At(0, 1), CSize(800, 16)),
                  L"Framed pictures: normal, hover, pressed, disabled; a picture sliding in; "
                  L"the same in place.",
                  11);
    for (int column = 0; column < 4; ++column) {
        auto* framed = scene.Add<CPhotoFrame>(L"CPhotoFrame", row.Cell(column, 0));
        if (framed == nullptr) {
            return;
        }
        framed->SetImage(L"img_circlepalette.png", 1);
        framed->SetShowMode(ShowModeStretch, 0);
        framed->SetPhotoFrame(L"btn_apply.png", 4);
        if (column == 1) {
            scene.Hover(framed);
        } else if (column == 2) {
            scene.Press(framed);
        } else if (column == 3) {
            framed->SetEnabled(0);
        }
    }
    // Both columns get the same picture; only column 4 is started, so column 5 shows it in place.
    for (int column = 4; column < 6; ++column) {
        if (auto* sliding = scene.Add<CSliderPicture>(L"CSliderPicture", row.Cell(column, 0))) {
            sliding->SetImage(L"img_circlepalette.png", 1);
            if (column == 4) {
                sliding->SetRun(1, SlideFromRight);
                // Steps are driven by calling the timer handler by hand, so the captured pose does
                // not depend on elapsed time.
                for (int tick = 0; tick < 3; ++tick) {
                    sliding->OnControlTimer();
                }
                sliding->SetRunTimer(0);  // held mid-way for the picture
            }
        }
    }
}

GALLERY_SCENE(sliders, 900, 330) {
    const gallery::Grid grid =
        scene.Columns({L"Start", L"Middle", L"End", L"Thumb hovered"}, 200, 60, 20);
    // Every slider gets the same images and a range of 4, so progress 0, 2 and 4 give start,
    // middle and end.
    auto make = [&](CRect cell, int progress) -> MSlider* {
        auto* slider = scene.Add<MSlider>(L"MSlider", cell);
        if (slider != nullptr) {
            slider->SetImage(L"img_slider_back.png", 1);
            slider->SetThumbImage(L"img_thumb.png");
            slider->SetTextColor(Color(0xFFE0E0E0));
            slider->SetMaxProgress(4);
            slider->SetProgress(progress);
        }
        return slider;
    };
    make(grid.Cell(0, 0), 0);
    make(grid.Cell(1, 0), 2);
    make(grid.Cell(2, 0), 4);
    if (MSlider* hovered = make(grid.Cell(3, 0), 1)) {
        // Hovered at the thumb's centre, not the control's, so the thumb gets the hover.
        scene.Hover(hovered, hovered->GetThumbRect().CenterPoint());
    }
    // Row 1 is at y 156; 12 up puts the caption at 144, below row 0, which ends at 136.
    scene.Caption(CRect(grid.At(0, 1, 0, -12), CSize(860, 16)),
                  L"Dragged, with a title, disabled, and an empty range (no thumb, no input).", 11);
    if (MSlider* dragged = make(grid.Cell(0, 1), 3)) {
        const CPoint thumb = dragged->GetThumbRect().CenterPoint();
        // The same move and button-down as Press, but on the thumb; with no button-up it stays
        // held.
        dragged->OnMouseMove(MK_LBUTTON, thumb);
        dragged->OnLButtonDown(MK_LBUTTON, thumb);
    }
    if (MSlider* titled = make(grid.Cell(1, 1), 2)) {
        titled->SetTitle(L"Speed ");
    }
    if (MSlider* disabled = make(grid.Cell(2, 1), 3)) {
        disabled->SetEnabled(0);
    }
    if (MSlider* empty = make(grid.Cell(3, 1), 0)) {
        // The range is set to 0 after make already set it to 4 with progress 0.
        empty->SetMaxProgress(0);
    }
}

GALLERY_SCENE(small_controls, 900, 440) {
    const gallery::Grid grid =
        scene.Columns({L"Normal", L"Hover", L"Pressed", L"Disabled", L"Other"}, 150, 32, 18);
    // Text buttons need no set-up, hence the empty function.
    FourStates<CTextButton>(scene, grid, 0, L"CTextButton", L"More settings", [](CTextButton&) {});
    FourStates<CIconButton>(scene, grid, 1, L"CIconButton", L"Lighting", [](CIconButton& b) {
        b.SetImage(L"btn_apply.png", 4);
        b.SetIconImage(L"icon/tab_light.png", 4);
    });
    // The "Other" column: an icon button checked in the group "pages".
    if (auto* checked = scene.Add<CIconButton>(L"CIconButton", grid.Cell(4, 1), L"Checked")) {
        checked->SetImage(L"btn_apply.png", 4);
        checked->SetIconImage(L"icon/tab_home.png", 4);
        checked->SetGroupName(L"pages");
        checked->SetCheck(1);
    }
    FourStates<CTimerButton>(scene, grid, 2, L"CTimerButton", L"Restart",
                             [](CTimerButton& b) { b.SetImage(L"btn_apply.png", 4); });
    if (auto* running = scene.Add<CTimerButton>(L"CTimerButton", grid.Cell(4, 2), L"Restart")) {
        running->SetImage(L"btn_apply.png", 4);
        // Started only from RunAfterShow, once the window is shown; the renderer then advances the
        // headless clock by kSettleMs before capturing.
        scene.AfterShow([running] { running->SetRun(1); });
    }
    // A 30x30 switch at each cell's top-left; columns 1 to 3 are posed as in FourStates and column
    // 4 is checked.
    for (int column = 0; column < 5; ++column) {
        auto* sw =
            scene.Add<CSwitchButton>(L"CSwitchButton", CRect(grid.At(column, 3), CSize(30, 30)));
        if (sw == nullptr) {
            return;
        }
        sw->SetSwitchImage(L"btn_direction_left.png", L"btn_direction_right.png", 8);
        sw->SetCheck(column == 4 ? 1 : 0);
        if (column == 1) {
            scene.Hover(sw);
        } else if (column == 2) {
            scene.Press(sw);
        } else if (column == 3) {
            sw->SetEnabled(0);
        }
    }
    for (int column = 0; column < 5; ++column) {
        auto* spin =
            scene.Add<MSpinButton>(L"MSpinButton", CRect(grid.At(column, 4), CSize(70, 24)));
        if (spin == nullptr) {
            return;
        }
        spin->SetImage(L"img_edit.png", 4);
        spin->SetValue(column == 4 ? 100 : 25);
        if (column == 1) {
            // Hovered near the top-right corner, 8 in from the right and 6 down; the pressed
            // column gets no pose here.
            scene.Hover(spin, CPoint(spin->GetRect().right - 8, spin->GetRect().top + 6));
        } else if (column == 3) {
            spin->SetEnabled(0);
        }
    }
    for (int column = 0; column < 5; ++column) {
        auto* bar = scene.Add<MProgress>(L"MProgress", CRect(grid.At(column, 5), CSize(102, 24)));
        if (bar == nullptr) {
            return;
        }
        bar->SetBackImage(L"icon/icon_battery_bkg.png");
        bar->SetForeImage(L"icon/icon_batteryvalue.png");
        bar->SetShowText(1);
        // Columns 0 to 3 give 5, 30, 55 and 80; column 4 gives 100.
        bar->SetPos(column * 25 + (column == 4 ? 0 : 5));
        bar->SetEnabled(column == 3 ? 0 : 1);
    }
    for (int column = 0; column < 2; ++column) {
        auto* help = scene.Add<CHelpButton>(
            L"CHelpButton", CRect(grid.At(column, 6), CSize(20, 20)), L"Hold Fn to switch");
        if (help != nullptr) {
            help->SetImage(L"btn_record_time.png", 4);
            if (column == 1) {
                // scene is captured by reference; the window that runs this work is the scene
                // itself.
                scene.AfterShow([&scene, help] { scene.Hover(help); });
            }
        }
    }
    // Placed from column 2 of row 6, to the right of the two help buttons.
    scene.Caption(CRect(grid.At(2, 6), CSize(460, 20)),
                  L"Rows: text, icon, timer buttons; switches; spin fields; progress 5-80 %; "
                  L"help buttons.",
                  11);
}
