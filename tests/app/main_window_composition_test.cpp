// The composed main window: every control of the frame and the pages with its id, class, place
// and picture; the tabs; no two controls that can be seen together overlapping; the texts of
// the current language everywhere.
#include <map>
#include <string>

#include "app/composed_window_fixture.h"
#include "app/control_overlaps.h"
#include "app/language.h"
#include "keys/layout_settings.h"
#include "lumoui/controls/c_combo_box_list.h"
#include "lumoui/controls/c_combo_box_wnd.h"
#include "lumoui/controls/c_device_ctrl.h"
#include "lumoui/controls/c_record_list.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/m_tab_ctrl.h"
#include "pages/light_page.h"

namespace mainwindow {
namespace {

using LumoUI::MControl;
using LumoUI::MControlFont;

// The default rectangle, empty: a row that uses it expects the control to exist but to have no
// area of its own in the composed window.
constexpr CRect kNone;
// A 30 by 30 square in a row of squares 35 apart, so neighbours keep a 5 pixel gap; for example
// Button(110, 60, 2) is {180, 60, 210, 90} and index 3 starts at 215.
constexpr CRect Button(int x, int y, int index) {
    return CRect(x + 35 * index, y, x + 35 * index + 30, y + 30);
}

// One control as the window has it: where it belongs (0: the window's control layer, 1: its
// area layer, else the page layout that holds it), its class, rectangle, picture and text.
struct Row {
    // The control id the window is asked for with GetControl.
    UINT id;
    // Compared with OwnerOf: kWindowControl, kWindowArea or the id of the page layout (51 to 54 in
    // the rows).
    UINT owner;
    const wchar_t* className;
    // The expected GetRect; kByLayout is swapped for the layout model's picture rectangle before
    // comparing.
    CRect rect;
    // Null skips the picture check; the check also runs only for controls that are MControlFont.
    const wchar_t* image = nullptr;
    // Zero skips the frame count check even when a picture is given.
    int frames = 0;
    // Language id of the title; zero means the title is not checked.
    int text = 0;
    // Language id of the tooltip; zero means the tooltip is not checked, and unlike the title it
    // is checked on any MControl.
    int tip = 0;
};
// OwnerOf returns this for controls in the window's own control list without a parent control.
constexpr UINT kWindowControl = 0;
// OwnerOf's fallback for controls that have no parent control and are not in the window's control
// list.
constexpr UINT kWindowArea = 1;
// Placed by the layout file: the keyboard picture's rectangle.
constexpr CRect kByLayout(-1, -1, -1, -1);

// Builds the whole expected composition: the fixed rows first, then loops for the repeated button
// groups whose ids and places follow a pattern. The tests look each row up by id, so order does
// not matter; a fresh vector is returned on every call.
std::vector<Row> Composition() {
    std::vector<Row> rows = {
        // The frame.
        {30, kWindowArea, L"MPicture", {0, 0, 1280, 720}, L"main_bkg.png", 1},
        {31, kWindowArea, L"CArea", {0, 0, 1, 720}},
        {33, kWindowArea, L"CArea", {1279, 0, 1280, 720}},
        {32, kWindowArea, L"CArea", {0, 0, 1280, 1}},
        {34, kWindowArea, L"CArea", {0, 719, 1280, 720}},
        {35, kWindowArea, L"CArea", kNone},
        {36, kWindowArea, L"MPicture", {1, 1, 1279, 50}, L"pic_caption.png", 1},
        {37, kWindowArea, L"MPicture", kNone, L"logo/logo.png", 1},
        {40, kWindowArea, L"MPicture", kNone, L"logo/logo.png", 1},
        {38, kWindowArea, L"MText", {490, 10, 790, 40}},
        {39, kWindowArea, L"MText", kNone},
        // The gauge loads its outline for itself.
        {46, kWindowArea, L"BatteryCtrl", kNone},
        {47, kWindowArea, L"MPicture", kNone, L"icon/mode_usb.png", 1},
        {41,
         kWindowControl,
         L"CImageButton",
         {1230, 20, 1260, 50},
         L"main_sysbtn_close.png",
         4,
         0,
         171},
        {42,
         kWindowControl,
         L"CImageButton",
         {1180, 20, 1210, 50},
         L"main_sysbtn_min.png",
         4,
         0,
         2},
        {44,
         kWindowControl,
         L"CImageButton",
         {1130, 20, 1160, 50},
         L"main_sysbtn_website.png",
         4,
         0,
         5},
        {48, kWindowArea, L"CArea", {1, 50, 76, 719}},
        {49, kWindowControl, L"MTabCtrl", {1, 60, 79, 710}},
        {50, kWindowControl, L"MTabLayout", {80, 50, 1279, 719}},
        {51, kWindowControl, L"MTabLayout", {80, 50, 1279, 719}},
        {52, kWindowControl, L"MTabLayout", {80, 50, 1279, 719}},
        {53, kWindowControl, L"MTabLayout", {80, 50, 1279, 719}},
        {54, kWindowControl, L"MTabLayout", {80, 50, 1279, 719}},
        {55, kWindowControl, L"MText", {460, 280, 832, 318}},
        {56, kWindowControl, L"CDeviceCtrl", {460, 318, 832, 580}, L"img_device_state.png"},
        {58, kWindowControl, L"MText", {90, 680, 250, 715}},
        {57, kWindowControl, L"MText", {290, 680, 990, 715}},
        // The custom key page.
        {59, 51, L"CArea", {80, 50, 320, 100}},
        {65, 51, L"CArea", {80, 100, 320, 719}},
        {66, 51, L"DListBox", {80, 100, 320, 719}},
        {67, 51, L"KeyboardCtrl", kByLayout, nullptr, 0, 304},
        {69, 51, L"KeyFuncControl", {330, 450, 1279, 719}, L"img_customkey.png", 3},
        // The light page.
        {70, 52, L"CArea", {80, 50, 320, 719}},
        {71, 52, L"DListBox", {80, 50, 320, 719}},
        {72, 52, L"KeyboardCtrl", kByLayout},
        {73, 52, L"CArea", {330, 440, 1270, 719}},
        {74, 52, L"MText", {355, 465, 515, 495}, nullptr, 0, 82},
        {75, 52, L"MSlider", {350, 495, 593, 545}, L"img_slider_back.png", 1},
        {76, 52, L"MText", {355, 545, 515, 575}, nullptr, 0, 83},
        {77, 52, L"MSlider", {350, 575, 593, 625}, L"img_slider_back.png", 1},
        {78, 52, L"MText", {355, 635, 515, 665}, nullptr, 0, 85},
        {79, 52, L"CRadioButton", {370, 665, 400, 695}, L"btn_direction_left.png", 8},
        {80, 52, L"CRadioButton", {450, 665, 480, 695}, L"btn_direction_right.png", 8},
        {81, 52, L"CRadioButton", {370, 665, 400, 695}, L"btn_direction_top.png", 8},
        {82, 52, L"CRadioButton", {450, 665, 480, 695}, L"btn_direction_bottom.png", 8},
        {101, 52, L"MComboBox", kNone, L"img_combobox.png", 4},
        {102, 52, L"MButton", kNone, L"btn_apply.png", 4, 87},
        {83, 52, L"MText", {740, 490, 890, 520}, nullptr, 0, 89},
        {84, 52, L"CColorButton", Button(762, 520, 0), L"btn_colorful.png", 4},
        {92, 52, L"MText", {740, 490, 890, 520}, nullptr, 0, 89},
        {93, 52, L"CColorButton", kNone},
        {103, 52, L"CColorButton", {740, 465, 790, 505}},
        {104, 52, L"CCheckButton", {820, 465, 920, 505}, L"btn_checkbox.png", 8, 90},
        {105, 52, L"MText", {740, 515, 840, 545}, nullptr, 0, 91},
        {106, 52, L"CArea", {720, 545, 1270, 695}},
        {107, 52, L"CirclePalette", {720, 555, 851, 686}, L"img_circlepalette.png", 1},
        {125, 52, L"CColorButton", kNone},
        {126, 52, L"MText", {355, 490, 550, 520}, nullptr, 0, 100},
        {128, 52, L"MText", {355, 560, 550, 590}, nullptr, 0, 102},
        {130, 52, L"MText", {725, 490, 920, 520}, nullptr, 0, 104},
        {132, 52, L"MText", {725, 560, 920, 590}, nullptr, 0, 105},
        {127, 52, L"MComboBox", {350, 520, 588, 558}, L"img_combobox.png", 4},
        {131, 52, L"MComboBox", {720, 520, 958, 558}, L"img_combobox.png", 4},
        {129, 52, L"MSlider", {350, 590, 593, 640}, L"img_slider_back.png", 1},
        {133, 52, L"MSlider", {720, 590, 958, 640}, L"img_slider_back.png", 1},
        {134, 52, L"MText", {660, 465, 820, 495}, nullptr, 0, 100},
        {136, 52, L"MText", {660, 531, 820, 561}, nullptr, 0, 103},
        {138, 52, L"MText", kNone, nullptr, 0, 104},
        {140, 52, L"MText", kNone, nullptr, 0, 89},
        {135, 52, L"MComboBox", {662, 495, 898, 525}, L"img_combobox.png", 4},
        {139, 52, L"MComboBox", kNone, L"img_combobox.png", 4},
        {137, 52, L"MSlider", {662, 561, 898, 611}, L"img_slider_back.png", 1},
        // The settings page.
        {238, 54, L"CArea", {80, 50, 320, 719}},
        {239, 54, L"MText", {105, 120, 260, 150}, nullptr, 0, 150},
        {240, 54, L"MComboBox", {100, 150, 300, 188}, L"img_combobox.png", 4},
        {241, 54, L"CCheckButton", {100, 200, 300, 238}, L"btn_checkbox.png", 8, 151},
        {242, 54, L"MButton", kNone, L"btn_apply.png", 4, 152},
        {243, 54, L"MButton", {100, 360, 300, 398}, L"btn_apply.png", 4, 153},
        {244, 54, L"UpgradeButton", {100, 415, 300, 453}, L"btn_apply.png", 4, 156},
        {245, 54, L"UpgradeButton", {100, 470, 300, 508}, L"btn_apply.png", 4, 157},
        {246, 54, L"KeyboardCtrl", kNone},
        // The macro page.
        {196, 53, L"CArea", {80, 80, 320, 719}},
        {197, 53, L"MText", {80, 50, 260, 80}, nullptr, 0, 300},
        {198, 53, L"DListBox", {80, 80, 320, 719}},
        {199, 53, L"MText", {350, 575, 440, 605}, nullptr, 0, 301},
        {200, 53, L"MComboBox", {450, 575, 660, 605}, L"img_combobox.png", 4},
        {201, 53, L"CRadioButton", {350, 615, 450, 645}, L"btn_radiobox.png", 8, 304},
        {202, 53, L"CRadioButton", kNone, L"btn_radiobox.png", 8, 305},
        {203, 53, L"CRadioButton", {450, 615, 550, 645}, L"btn_radiobox.png", 8, 306},
        {204, 53, L"MEdit", {350, 655, 540, 685}, L"img_edit.png", 4},
        {205, 53, L"MEdit", {350, 655, 540, 685}, L"img_edit.png", 4, 309},
        {206, 53, L"MComboBox", kNone, L"img_combobox.png", 4},
        {207, 53, L"MButton", {550, 651, 660, 689}, L"btn_apply.png", 4, 310},
        {208, 53, L"MButton", {350, 150, 460, 188}, L"btn_apply.png", 4, 311},
        {209, 53, L"MButton", {470, 150, 580, 188}, L"btn_apply.png", 4, 312},
        {213, 53, L"MButton", {590, 150, 700, 188}, L"btn_apply.png", 4, 33},
        {210, 53, L"MButton", {350, 195, 460, 233}, L"btn_apply.png", 4, 31},
        {211, 53, L"MButton", {470, 195, 580, 233}, L"btn_apply.png", 4, 26},
        {212, 53, L"MButton", {590, 195, 700, 233}, L"btn_apply.png", 4, 27},
        {215, 53, L"MText", {350, 295, 510, 325}, nullptr, 0, 316},
        {214, 53, L"MEdit", {510, 295, 570, 325}, L"img_edit.png", 4},
        {216, 53, L"CRadioButton", {350, 345, 550, 375}, L"btn_radiobox.png", 8, 317},
        {217, 53, L"CRadioButton", {350, 380, 550, 410}, L"btn_radiobox.png", 8, 318},
        {218, 53, L"CRadioButton", {350, 415, 510, 445}, L"btn_radiobox.png", 8, 319},
        {219, 53, L"CRadioButton", {350, 450, 550, 480}, L"btn_radiobox.png", 8, 342},
        {220, 53, L"CRadioButton", {350, 485, 550, 515}, L"btn_radiobox.png", 8, 343},
        {221, 53, L"CRadioButton", {350, 520, 550, 550}, L"btn_radiobox.png", 8, 344},
        {222, 53, L"MEdit", {510, 415, 570, 445}, L"img_edit.png", 4},
        {223, 53, L"MText", {570, 415, 610, 445}, nullptr, 0, 320},
        {224, 53, L"MButton", {970, 660, 1090, 698}, L"btn_apply.png", 4, 321},
        {225, 53, L"MButton", {970, 660, 1090, 698}, L"btn_apply.png", 4, 322},
        {226, 53, L"CArea", {750, 80, 1220, 640}},
        {227, 53, L"MText", {750, 50, 910, 80}, nullptr, 0, 323},
        {228, 53, L"CImageButton", kNone, L"btn_record_time.png", 4, 0, 325},
        {229, 53, L"CImageButton", {1167, 85, 1187, 105}, L"btn_record_up.png", 4, 0, 326},
        {230, 53, L"CImageButton", {1187, 85, 1207, 105}, L"btn_record_down.png", 4, 0, 327},
        {231, 53, L"CImageButton", {1147, 85, 1167, 105}, L"btn_record_del.png", 4, 0, 312},
        {232, 53, L"CArea", {750, 80, 1220, 110}},
        {233, 53, L"MText", {750, 80, 910, 110}, nullptr, 0, 335},
        {234, 53, L"MText", {930, 80, 1030, 110}, nullptr, 0, 336},
        {235, 53, L"MText", {1050, 80, 1145, 110}, nullptr, 0, 337},
        {236, 53, L"CRecordList", {750, 110, 1220, 640}},
        {237, 53, L"MButton", kNone, L"btn_apply.png", 4, 329},
        // Shown only on Wayland sessions: keys are recorded while the window has the focus.
        {261, 53, L"MText", {745, 648, 965, 708}, nullptr, 0, 592},
        // Shown in a screen mode when the desktop does not let the light see the screen.
        {260, 52, L"MText", {355, 465, 1245, 545}},
    };
    // The custom key page's buttons and the light page's rows of colour buttons.
    const wchar_t* const keyButtons[] = {L"imgbtn_add.png", L"imgbtn_del.png", L"imgbtn_edit.png",
                                         L"imgbtn_import.png", L"imgbtn_export.png"};
    // Tooltip ids in the same order as keyButtons, so button 60 + i gets the picture and tip of
    // index i.
    const int keyTips[] = {28, 30, 29, 26, 27};
    for (int i = 0; i < 5; ++i) {
        // Ids 60 to 64 along the top strip of the custom key page; the last, Button(110, 60, 4),
        // is {250, 60, 280, 90}, inside the strip {80, 50, 320, 100}.
        rows.push_back({static_cast<UINT>(60 + i), 51, L"CImageButton", Button(110, 60, i),
                        keyButtons[i], 4, 0, keyTips[i]});
    }
    // Four groups of seven per pass: 85 to 91 start one slot right of button 84, so 84 to 91 fill
    // eight slots; 94 to 100 take slots 0 to 6 of that same row; 117 to 123 fill a second row at y
    // 655; 141 to 147 have no place.
    for (int i = 0; i < 7; ++i) {
        const UINT n = static_cast<UINT>(i);
        // At i = 0 this is Button(762, 520, 1), {797, 520, 827, 550}.
        rows.push_back({85 + n, 52, L"CColorButton", Button(762, 520, i + 1)});
        rows.push_back({94 + n, 52, L"CColorButton", Button(762, 520, i)});
        rows.push_back({117 + n, 52, L"CColorButton", Button(902, 655, i)});
        rows.push_back({141 + n, 52, L"CColorButton", kNone});
    }
    // The eighth slot of the y 655 row, after 117 to 123, giving eight buttons there.
    rows.push_back({124, 52, L"CColorButton", Button(902, 655, 7)});
    // Three rows, 30 high from y 555, each a label (108 to 110), a slider (111 to 113) and an edit
    // field (114 to 116).
    for (int i = 0; i < 3; ++i) {
        const int top = 555 + 30 * i;
        const UINT n = static_cast<UINT>(i);
        rows.push_back({108 + n, 52, L"MText", {880, top, 902, top + 30}});
        rows.push_back(
            {111 + n, 52, L"MSlider", {902, top, 1150, top + 30}, L"img_slider_back.png", 1});
        // The edit sits 2 pixels inside its row at top and bottom: for i = 2, top is 615 and the
        // field is {1155, 617, 1202, 641}, 24 high.
        rows.push_back(
            {114 + n, 52, L"MEdit", {1155, top + 2, 1202, top + 26}, L"img_edit.png", 4});
    }
    // The colour areas: titles 25 high, their buttons right below.
    const CRect titles[] = {{620, 440, 770, 465},  {920, 440, 1070, 465}, {620, 495, 770, 520},
                            {920, 495, 1070, 520}, {620, 550, 770, 575},  kNone};
    // Title ids step by 8 (148, 156, ..., 188) so each title's seven buttons take the next seven
    // ids: area 0 owns 149 to 155. Title texts are 541 to 546 in area order.
    for (int area = 0; area < 6; ++area) {
        const UINT title = 148 + 8 * static_cast<UINT>(area);
        rows.push_back({title, 52, L"MText", titles[area], nullptr, 0, 541 + area});
        for (int i = 0; i < 7; ++i) {
            const CRect& t = titles[area];
            // Buttons start 22 right of the title's left, on its bottom edge: area 1 gives
            // Button(942, 465, i), {942, 465, 972, 495} for i = 0. The sixth title is empty, so
            // its seven buttons expect kNone.
            rows.push_back({title + 1 + static_cast<UINT>(i), 52, L"CColorButton",
                            t.IsRectEmpty() ? kNone : Button(t.left + 22, t.bottom, i)});
        }
    }
    // Ids of the fixed rows and the loop rows do not repeat, so each id is checked against one
    // row.
    return rows;
}

// 0: the window's control layer, 1: its area layer, else the id of the control holding it.
UINT OwnerOf(KeyboardDlg& window, const MControl& control) {
    // A parent that is an MControl decides the owner; if the cast gives null, the parent is not a
    // control and the window's lists are searched.
    if (auto* parent = dynamic_cast<MControl*>(control.GetParantObject())) {
        return parent->GetControlID();
    }
    // Pointer identity against the window's own control list; a match means the window's control
    // layer.
    for (const auto& each : window.GetControls()) {
        if (each.get() == &control) {
            return kWindowControl;
        }
    }
    // Anything not found above is taken to be in the area layer, without checking that list.
    return kWindowArea;
}

// A simulated keyboard is added before opening so the window composes with a device present.
TEST_F(ComposedWindowTest, EveryControlIsThereWithItsClassPlacePictureAndOwner) {
    backend->AddKeyboard(SimulatedK201(0));
    OpenComposed();
    RECT placed{};
    GetWindowRect(Hwnd(), &placed);
    // The window keeps its design size, the same 1280 by 720 as the background picture in the
    // rows.
    EXPECT_EQ(CRect(placed).Width(), 1280);
    EXPECT_EQ(CRect(placed).Height(), 720);
    // Centred on the work area (to the pixel an odd margin allows).
    const CRect work = display->WorkArea();
    // Left and right margins may differ by one pixel: a work area 1921 wide leaves 320 and 321.
    EXPECT_LE(std::abs((placed.left - work.left) - (work.right - placed.right)), 1);
    EXPECT_LE(std::abs((placed.top - work.top) - (work.bottom - placed.bottom)), 1);

    // The keyboard picture's place comes from the loaded layout model; it must not be empty, or
    // the kByLayout rows would be checked against an empty rectangle.
    const CRect picture = window->Layouts().Model()->picture.rect;
    ASSERT_FALSE(picture.IsRectEmpty());
    for (const Row& row : Composition()) {
        // Every failure below is labelled with the row's id.
        SCOPED_TRACE(testing::Message() << "control " << row.id);
        MControl* control = window->GetControl(row.id);
        // Fatal: stops the test at the first missing control, since the checks below would
        // dereference null.
        ASSERT_NE(control, nullptr) << WideToUtf8(row.className) << " missing";
        EXPECT_EQ(ClassOf(*control), WideToUtf8(row.className));
        EXPECT_EQ(OwnerOf(*window, *control), row.owner);
        EXPECT_EQ(control->GetRect(), row.rect == kByLayout ? picture : row.rect);
        // Pictures, frame counts and titles are read through MControlFont, so rows for other
        // classes skip them silently.
        auto* font = dynamic_cast<MControlFont*>(control);
        if (row.image != nullptr && font != nullptr) {
            EXPECT_EQ(font->GetImagePath(), row.image);
            if (row.frames != 0) {
                EXPECT_EQ(font->GetImageCount(), row.frames);
            }
        }
        if (row.text != 0 && font != nullptr) {
            EXPECT_EQ(font->GetTitle(), Language(row.text));
        }
        if (row.tip != 0) {
            // The tooltip must equal the current language's text for the row's tip id.
            EXPECT_EQ(control->GetTooltip(), Language(row.tip));
        }
    }
}

TEST_F(ComposedWindowTest, TheTabBarShowsExactlyThePageOfTheSelectedTab) {
    backend->AddKeyboard(SimulatedK201(0));
    OpenComposed();
    auto* tabs = dynamic_cast<LumoUI::MTabCtrl*>(window->GetControl(KeyboardDlg::kTabBarId));
    ASSERT_NE(tabs, nullptr);
    // Five tabs whose ids skip 4, so tab index and tab id differ for the last item.
    ASSERT_EQ(tabs->GetItemCount(), 5);
    const int ids[] = {0, 1, 2, 3, 5};
    const int texts[] = {50, 51, 52, 53, 56};
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(tabs->GetItemID(index), ids[index]);
        // Item texts are language ids 50 to 53 and 56, checked against the current language.
        EXPECT_EQ(tabs->GetItemInfo(index)->text, Language(texts[index]));
    }
    // Item 5 sits at the bottom of the bar.
    const LumoUI::TabItemInfo* settings = tabs->GetItemInfo(4);
    // The bar ends at 710 (row 49); the last item spans 604 to 674, 70 high and 36 above the bar's
    // bottom.
    EXPECT_EQ(settings->rect.top, 710 - 106);
    EXPECT_EQ(settings->rect.bottom, 710 - 36);

    const struct {
        int tab;
        UINT layout;
    } pages[] = {{1, 51}, {2, 53}, {3, 52}, {5, 54}, {0, 0}};
    for (const auto& page : pages) {
        SCOPED_TRACE(testing::Message() << "tab " << page.tab);
        window->SelectTab(page.tab);
        // Runs queued messages so the tab switch has taken effect before visibility is read.
        LumoUI::HeadlessBackend::Pump();
        EXPECT_EQ(window->CurrentTab(), page.tab);
        // The home tab shows the keyboard list of the window itself.
        for (const UINT layout : {51u, 52u, 53u, 54u}) {
            EXPECT_EQ(Visible(layout), layout == page.layout) << layout;
        }
        // The keyboard list, the version and the legal text belong to the home page, which
        // puts the tab bar away.
        for (const UINT home : {55u, 56u, 57u, 58u}) {
            // Ids 55 to 58 are the home texts and device list, shown only while tab 0 is current.
            EXPECT_EQ(Visible(home), page.tab == 0) << home;
        }
        EXPECT_EQ(Visible(KeyboardDlg::kTabBarId), page.tab != 0);
        // The page title with its icon goes with the pages.
        EXPECT_EQ(Visible(KeyboardDlg::kPageTitleId), page.tab != 0);
    }

    // Choosing the keyboard in the list brings the bar back with the key page.
    auto* list = dynamic_cast<LumoUI::CDeviceCtrl*>(window->GetControl(KeyboardDlg::kDeviceListId));
    ASSERT_NE(list, nullptr);
    // (-1, -1) marks "no matching device"; the assertion below fails if the list holds none of
    // type 201.
    CPoint row(-1, -1);
    // Keeps the last device of type 201 in the list; its rectangle is relative to the list, so the
    // list's top left is added to reach client coordinates.
    for (int index = 0; index < list->GetDeviceCount(); ++index) {
        LumoUI::CDeviceCtrl::Device device;
        if (list->GetDevice(index, &device) && device.deviceType == 201) {
            row = device.rect.CenterPoint();
            row.Offset(list->GetRect().left, list->GetRect().top);
        }
    }
    ASSERT_NE(row, CPoint(-1, -1));
    // A real click on the row, not a direct call, so the list's own click handling selects the
    // keyboard.
    ClickClient(row.x, row.y);
    // Settle must report that the window came to rest before its state is read.
    ASSERT_TRUE(Settle());
    // Choosing the keyboard lands on tab 1, the custom key page, with the bar shown again.
    EXPECT_EQ(window->CurrentTab(), 1);
    EXPECT_TRUE(Visible(KeyboardDlg::kTabBarId));
    for (const UINT layout : {51u, 52u, 53u, 54u}) {
        EXPECT_EQ(Visible(layout), layout == 51u) << layout;
    }
    for (const UINT home : {55u, 56u, 57u, 58u}) {
        EXPECT_FALSE(Visible(home)) << home;
    }
}

TEST_F(ComposedWindowTest, TheEntryListsDrawTheirIconAndRenameInPlaceWhereTheirPageDoes) {
    backend->AddKeyboard(SimulatedK201(0));
    OpenComposed();
    LumoUI::HeadlessImage icon;
    ASSERT_TRUE(LumoUI::HeadlessImage::LoadPng(
        Utf8ToWide(kOut + "/skins/theme1/icon/icon_circle.png"), &icon));
    // The selected row's frame: a filled dot over the selection's fill.
    const int frame = icon.Width() / 2;
    const ARGB dot = icon.Color(frame + frame / 2, icon.Height() / 2);
    // The sample must be fully opaque, so the colour compared on screen is the icon's own and not
    // a blend.
    ASSERT_EQ(dot >> 24, 0xFFu);
    const struct {
        int tab;
        UINT id;
        bool renamed;
    } lists[] = {{1, 66, true}, {3, 71, false}, {2, 198, true}};
    for (const auto& each : lists) {
        SCOPED_TRACE(testing::Message() << "list " << each.id);
        window->SelectTab(each.tab);
        auto* list = dynamic_cast<LumoUI::DListBox*>(window->GetControl(each.id));
        ASSERT_NE(list, nullptr);
        // Two rows with the second selected, so the selected row's icon is drawn in the second
        // row.
        list->AddString(L"First", 1, 1);
        list->AddString(L"Second", 2, 1);
        list->SetCurSel(1);
        LumoUI::HeadlessBackend::Pump();
        const LumoUI::HeadlessImage shown = display->WindowImage(Hwnd());
        const CRect rect = list->GetRect();
        const int height = list->GetItemHeight();
        const ARGB drawn =
            shown.Color(rect.left + (LumoUI::DListBox::kIconColumn - frame) / 2 + frame / 2,
                        rect.top + height + height / 2);
        for (const int shift : {0, 8, 16, 24}) {
            // Each of the four ARGB channels must be within 8 of the icon's colour.
            EXPECT_NEAR((drawn >> shift) & 0xFF, (dot >> shift) & 0xFF, 8) << "the row icon";
        }
        list->SetCurSel(0);
        list->ShowEdit();
        // The custom key and macro lists open the rename field on row 0; the light list must
        // refuse, reporting -1.
        EXPECT_EQ(list->GetEditItem(), each.renamed ? 0 : -1);
        list->HideEdit(1);
    }
    // The event list keeps its own row height and in-place delay editing.
    auto* events = dynamic_cast<LumoUI::CRecordList*>(window->GetControl(MacroPage::kEventListId));
    ASSERT_NE(events, nullptr);
    // The event list is not the DListBox used above and keeps its class's default row height.
    EXPECT_EQ(events->GetItemHeight(), LumoUI::CRecordList::kDefaultRowHeight);
}

TEST_F(ComposedWindowTest, NoTwoControlsSeenTogetherOverlapOnAnyPageInAnyState) {
    OpenComposed();
    // The home page without a keyboard must show no overlap either.
    EXPECT_EQ(Overlaps(*window), std::vector<std::string>{}) << "home without a keyboard";
    // The window is destroyed and the queue pumped so the second OpenComposed starts from a fresh
    // window.
    window.reset();
    LumoUI::HeadlessBackend::Pump();

    backend->AddKeyboard(SimulatedK201(0));
    OpenComposed();
    // Both assertions make sure the device pages exist and can be reached before the tabs are
    // walked.
    ASSERT_TRUE(window->IsDevicePresent());
    ASSERT_TRUE(Visible(KeyboardDlg::kTabBarId));
    // An ASSERT inside the lambda only leaves the lambda, so the test goes on after a failed tab
    // switch.
    const auto showTab = [this](int tab) {
        window->SelectTab(tab);
        LumoUI::HeadlessBackend::Pump();
        ASSERT_EQ(window->CurrentTab(), tab);
    };
    // The home tab last: it puts the tab bar away until a keyboard of the list is chosen.
    for (const int tab : {1, 2, 3, 5}) {
        showTab(tab);
        EXPECT_EQ(Overlaps(*window), std::vector<std::string>{}) << "tab " << tab;
    }
    // The macro page while recording: the stop button in place of the record button. Both
    // at once would be an overlap, and the check sees it.
    showTab(2);
    // Rows 224 and 225 share {970, 660, 1090, 698}; showing both must produce exactly that one
    // overlap, proving the check sees overlaps at all.
    window->GetControl(225)->SetVisible(1);
    EXPECT_EQ(Overlaps(*window), std::vector<std::string>{"224 and 225"});
    // Recording: the record button hidden and the stop button shown in the same place.
    window->GetControl(224)->SetVisible(0);
    window->GetControl(225)->SetVisible(1);
    EXPECT_EQ(Overlaps(*window), std::vector<std::string>{}) << "recording";
    // The event entry with a delay to insert: its field in place of the key field.
    window->GetControl(204)->SetVisible(0);
    window->GetControl(205)->SetVisible(1);
    EXPECT_EQ(Overlaps(*window), std::vector<std::string>{}) << "delay entry";

    // The light page with each feature alone and with the features of every shipped mode, for
    // both report families.
    showTab(3);
    std::vector<int> states;
    // Each single feature bit from 1 up to CFG_AREAS: 1, 2, 4 and so on.
    for (int bit = 1; bit <= CFG_AREAS; bit <<= 1) {
        states.push_back(bit);
    }
    for (const char* layout : {"/layouts/brimlow_k201.xml", "/layouts/brimlow_k102.xml"}) {
        const std::string text = ReadText(kOut + layout);
        // Every attribute value in both layout files is added as one more feature combination;
        // repeats only rerun the same check.
        for (size_t at = text.find("attribute=\""); at != std::string::npos;
             at = text.find("attribute=\"", at + 1)) {
            // 11 is the length of the search text, so substr starts at the digits and stoi stops
            // at the closing quote: attribute="12" gives 12. A non-numeric value makes stoi throw.
            states.push_back(std::stoi(text.substr(at + 11)));
        }
    }
    for (const int features : states) {
        for (const bool secondFamily : {false, true}) {
            // Each combination is shown for both report families before the overlap check.
            lightPage->ShowFeatures(features, secondFamily);
            EXPECT_EQ(Overlaps(*window), std::vector<std::string>{})
                << "features " << features << (secondFamily ? ", second family" : "");
        }
    }
    // The home page last, with a keyboard present this time.
    showTab(0);
    EXPECT_EQ(Overlaps(*window), std::vector<std::string>{}) << "home with a keyboard";
}

// Whether the control and every container holding it are shown.
bool Seen(const MControl& control) {
    // Walks from the control up through every parent that is an MControl; the first hidden one
    // makes the control unseen.
    for (const MControl* each = &control; each != nullptr;
         each = dynamic_cast<const MControl*>(each->GetParantObject())) {
        if (each->IsVisible() == 0) {
            return false;
        }
    }
    return true;
}

TEST_F(ComposedWindowTest, ChoosingALanguageInTheListRereadsEveryTextAtOnce) {
    backend->AddKeyboard(SimulatedK201(0));
    OpenComposed();
    // The settings page (tab 5) holds the language list.
    window->SelectTab(5);
    LumoUI::HeadlessBackend::Pump();
    auto* tabs = dynamic_cast<LumoUI::MTabCtrl*>(window->GetControl(KeyboardDlg::kTabBarId));
    auto* languages =
        dynamic_cast<LumoUI::MComboBox*>(window->GetControl(SettingsPage::kLanguageListId));
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(languages, nullptr);
    // Exactly two languages, French first and English second, with English chosen at start.
    ASSERT_EQ(languages->GetCount(), 2);
    EXPECT_EQ(languages->GetItemText(0), L"French(français)");
    EXPECT_EQ(languages->GetItemData(0), kFrenchLanguage);
    EXPECT_EQ(languages->GetItemText(1), L"English");
    EXPECT_EQ(languages->GetItemData(1), kEnglishLanguage);
    EXPECT_EQ(languages->GetCurData(), kEnglishLanguage);

    // Opens the list with a click and clicks the row of `language`.
    const auto choose = [&](int language) {
        // Clicks the middle of the closed box to open its drop-down list.
        const CPoint box = languages->GetRect().CenterPoint();
        ClickClient(box.x, box.y);
        LumoUI::CComboBoxWnd* dropDown = languages->GetDropDown();
        ASSERT_NE(dropDown, nullptr) << "the list opens";
        RECT at{};
        GetWindowRect(dropDown->GetSafeHwnd(), &at);
        // The row's rectangle is relative to the drop-down window, so the window's screen position
        // is added.
        CPoint row = dropDown->GetList()->GetRowRect(languages->FindData(language)).CenterPoint();
        row.Offset(at.left, at.top);
        // The mouse moves near the row before the click, so the list sees a hover first and then a
        // click at the row's centre.
        display->MoveMouse(CPoint(row.x - 2, row.y - 2));
        LumoUI::HeadlessBackend::Pump();
        display->Click(row);
        LumoUI::HeadlessBackend::Pump();
        // A chosen row must close the drop-down.
        EXPECT_EQ(languages->GetDropDown(), nullptr) << "the choice closes the list";
    };
    // The texts seen now, by control.
    const auto seenTexts = [&] {
        // Only controls with a title id that are seen right now, keyed by id so two snapshots
        // compare directly.
        std::map<UINT, CString> texts;
        for (const Row& row : Composition()) {
            const MControl* control = window->GetControl(row.id);
            if (row.text != 0 && control != nullptr && Seen(*control)) {
                texts[row.id] = Text(row.id);
            }
        }
        return texts;
    };
    const std::map<UINT, CString> english = seenTexts();
    // At least five seen texts are needed for the comparison with French to mean anything.
    ASSERT_GE(english.size(), 5u) << "the settings page's texts and the tabs";
    const CString englishTitle = Text(KeyboardDlg::kPageTitleId);
    const CString englishTab = tabs->GetItemInfo(1)->text;

    // French first, then English, so the window ends in the language it started with.
    for (const int language : {kFrenchLanguage, kEnglishLanguage}) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        choose(language);
        // Both the global current language and the stored setting must follow the choice.
        EXPECT_EQ(CurrentLanguage.load(), language);
        EXPECT_EQ(ReadLanguageSetting(), language);
        EXPECT_EQ(languages->GetCurData(), language);
        // On the settings page the page title is text 56, the same text as the settings tab.
        EXPECT_EQ(Text(KeyboardDlg::kPageTitleId), Language(56));
        EXPECT_EQ(tabs->GetItemInfo(1)->text, Language(51));
        // Every control, seen or not, shows the language's texts.
        for (const Row& row : Composition()) {
            MControl* control = window->GetControl(row.id);
            ASSERT_NE(control, nullptr) << row.id;
            if (row.text != 0) {
                EXPECT_EQ(Text(row.id), Language(row.text)) << row.id;
            }
            if (row.tip != 0) {
                EXPECT_EQ(control->GetTooltip(), Language(row.tip)) << row.id;
            }
        }
        if (language == kFrenchLanguage) {
            // Every text in sight changed.
            for (const auto& [id, text] : english) {
                EXPECT_NE(Text(id), text) << id;
            }
            EXPECT_NE(Text(KeyboardDlg::kPageTitleId), englishTitle);
            EXPECT_NE(tabs->GetItemInfo(1)->text, englishTab);
        }
    }
    // Back in English, the seen texts must match the first snapshot exactly.
    EXPECT_EQ(seenTexts(), english);
    // Text 150, the settings page's language label, reads in English again.
    EXPECT_EQ(Language(150), L"Language");
}

}  // namespace
}  // namespace mainwindow
