/*
 * Builds the light page's controls into the layout panel and decides which of them are visible.
 * Build makes every control once through PageControls. It registers the keyboard picture with the
 * window twice, as this page's layout picture and as its streaming picture. It then fills the
 * lists, applies the texts and the current layout, and subscribes so that ApplyTexts and
 * ApplyLayout rerun on language and layout changes. Visibility follows a mode's configuration bits
 * through kFeatures and the two music ranges. ShowFeatures keeps those bits, so the screen notice
 * can be re-evaluated when the window reports a change of screen access.
 */
#include "pages/light_page.h"

#include "app/keyboard_dlg.h"
#include "keys/layout_settings.h"
#include "lumoui/controls/c_color_button.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "lumoui/controls/m_slider.h"
#include "lumoui/controls/m_text.h"
#include "lumoui/core/c_area.h"

namespace {

// The colours of the preset buttons (0x00BBGGRR): red, green, blue, yellow, magenta, cyan,
// white.
constexpr COLORREF kPresetColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                       0xFF00FF, 0xFFFF00, 0xFFFFFF};
// Tint of the translucent areas 70, 73 and 106; in COLORREF order it is red 0x3C, green 0x2A, blue
// 0x1E.
constexpr COLORREF kPanelColour = 0x3C2A1E;

// The six colour areas: the title's id and place (area 6 is not placed). The titles are 25
// high, so that each area's buttons sit below its title and above the next row's titles.
struct ColourArea {
    // Each area's seven colour buttons take the ids right after its title, e.g. title 148 gives
    // buttons 149 to 155, which is why the title ids step by 8.
    UINT titleId;
    // Number of the title's text in the language file.
    int text;
    // Empty for area 6, which leaves its title and all of its buttons unplaced.
    CRect title;
};
// Titles are 150 wide in two columns; the rows start 55 apart, at 440, 495 and 550.
constexpr ColourArea kAreas[] = {
    {148, 541, {620, 440, 770, 465}}, {156, 542, {920, 440, 1070, 465}},
    {164, 543, {620, 495, 770, 520}}, {172, 544, {920, 495, 1070, 520}},
    {180, 545, {620, 550, 770, 575}}, {188, 546, {}},
};
// One group name per area, indexed like kAreas, so each area's buttons are grouped apart from
// those of the other areas.
constexpr const wchar_t* kAreaGroups[] = {
    L"IDC_LIGHT_CUSTOM_STC_AREA1", L"IDC_LIGHT_CUSTOM_STC_AREA2", L"IDC_LIGHT_CUSTOM_STC_AREA3",
    L"IDC_LIGHT_CUSTOM_STC_AREA4", L"IDC_LIGHT_CUSTOM_STC_AREA5", L"IDC_LIGHT_CUSTOM_STC_AREA6"};

// Which controls show with which configuration bit.
struct Feature {
    // A range shows when the mode has any of these bits, e.g. 78 shows for either direction bit.
    int bits;
    // First and last control id of the range, both inclusive.
    UINT first;
    UINT last;
};
// The ranges are disjoint and cover ids 74 to 125 and 148 to 195, so ShowFeatures sets each of
// these controls exactly once. Example: bits 0x005 (brightness and left-right) show 74 to 75, 78
// and 79 to 80 and hide all the others.
constexpr Feature kFeatures[] = {
    {CFG_BRIGHTNESS, 74, 75},
    {CFG_SPEED, 76, 77},
    {CFG_DIRECTION_LR | CFG_DIRECTION_UD, 78, 78},
    {CFG_DIRECTION_LR, 79, 80},
    {CFG_DIRECTION_UD, 81, 82},
    {CFG_PALETTE, 83, 91},
    {CFG_PALETTE2, 92, 100},
    {CFG_PERKEY, 101, 102},
    {CFG_COLOR | CFG_PERKEY, 103, 103},
    {CFG_COLOR, 104, 104},
    {CFG_RGB | CFG_PERKEY, 105, 125},
    {CFG_AREAS, 148, 195},
};
// Inclusive id ranges of each report family's music controls; the second range also holds the
// unplaced controls 138 to 147.
constexpr UINT kFirstFamilyMusic[] = {126, 133};
constexpr UINT kSecondFamilyMusic[] = {134, 147};

// Missing sliders are skipped, so callers may pass the result of Get unchecked. The range is set
// before the position.
void SetupSlider(LumoUI::MSlider* slider, int minimum, int maximum, int position) {
    if (slider == nullptr) {
        return;
    }
    slider->SetThumbImage(L"img_thumb.png");
    slider->SetMinProgress(minimum);
    slider->SetMaxProgress(maximum);
    slider->SetProgress(position);
}

}  // namespace

// Only when Build registered the picture: both registrations are withdrawn before the members that
// picture_ and streaming_ own are destroyed, so the window keeps no pointer to them.
LightPage::~LightPage() {
    if (window_ != nullptr && picture_ != nullptr) {
        window_->SetStreamingPicture(nullptr);
        window_->Layouts().SetKeyboardPicture(kLightPageBit, nullptr);
    }
}

// window_ is set first, because ApplyTexts and ShowScreenNotice consult it later. Without the
// layout panel the page stays empty and unsubscribed.
void LightPage::Build(KeyboardDlg& window) {
    window_ = &window;
    auto* layout = dynamic_cast<LumoUI::MPanel*>(window.GetControl(kLayoutId));
    if (layout == nullptr) {
        return;
    }
    // The mode list lies on area 70 with the same rectangle, so the area is its backdrop.
    controls_.MakeAll(
        *layout, {{.id = 70, .className = L"CArea", .rect = {80, 50, 320, 719}, .area = true},
                  {.id = kModeListId, .className = L"DListBox", .rect = {80, 50, 320, 719}},
                  // Placed by the layout file.
                  {.id = kPictureId, .className = L"KeyboardCtrl", .rect = kNotPlaced},
                  {.id = 73, .className = L"CArea", .rect = {330, 440, 1270, 719}, .area = true}});
    for (const UINT id : {70u, 73u}) {
        if (auto* panel = controls_.Get<LumoUI::CArea>(id)) {
            panel->SetTransparent(50, 50, kPanelColour);
        }
    }
    // The modes are not renamed.
    SetUpEntryList(controls_.Get<LumoUI::DListBox>(kModeListId), EntryRenaming::kNone);
    // The same control is wrapped twice, once as the layout switch's target and once for
    // streaming. Both wrappers are owned here and unregistered in the destructor.
    if (auto* picture = controls_.Get<LumoUI::KeyboardCtrl>(kPictureId)) {
        picture->SetKeyboardCtrlMode(LumoUI::KBM_LIGHT);
        picture->SetRunTimer(1);
        picture_ = std::make_unique<KeyboardCtrlTarget>(*picture);
        streaming_ = std::make_unique<KeyboardCtrlStreaming>(*picture);
        window.Layouts().SetKeyboardPicture(kLightPageBit, picture_.get());
        window.SetStreamingPicture(streaming_.get());
    }
    BuildParameters(*layout);
    BuildColours(*layout);
    BuildMusic(*layout);
    BuildAreas(*layout);
    // The notice starts hidden and covers the parameter controls' place; ShowScreenNotice alone
    // decides its visibility.
    controls_.MakeAll(*layout, {{.id = kScreenNoticeId,
                                 .className = L"MText",
                                 .rect = {355, 465, 1245, 545},
                                 .visible = false}});
    if (auto* notice = controls_.Get<LumoUI::MText>(kScreenNoticeId)) {
        notice->EnableMultiLine(1);
    }
    // The lists are filled here and again by ApplyTexts once the window has a handle.
    FillSlotList();
    FillMusicLists();
    ApplyTexts();
    // Needs every control made, since it ends in ShowFeatures hiding and showing them.
    ApplyLayout(*window.Layouts().Model());
    // The callbacks capture this; holding the subscriptions as members ends them when the page is
    // destroyed.
    texts_ = LanguageTexts::Instance().SubscribeApplyLanguage([this] { ApplyTexts(); });
    layout_ = window.Layouts().SubscribeLayoutLoaded(
        [this](const KeyModel& model) { ApplyLayout(model); });
}

void LightPage::BuildParameters(LumoUI::MPanel& layout) {
    // Brightness, speed and direction sit left of the colour groups, which take the right
    // half of the panel: a mode with both shows them side by side.
    controls_.MakeAll(layout,
                      {{.id = 74, .className = L"MText", .rect = {355, 465, 515, 495}, .text = 82},
                       {.id = kBrightnessSliderId,
                        .className = L"MSlider",
                        .rect = {350, 495, 593, 545},
                        .image = L"img_slider_back.png"},
                       {.id = 76, .className = L"MText", .rect = {355, 545, 515, 575}, .text = 83},
                       {.id = kSpeedSliderId,
                        .className = L"MSlider",
                        .rect = {350, 575, 593, 625},
                        .image = L"img_slider_back.png"},
                       {.id = 78, .className = L"MText", .rect = {355, 635, 515, 665}, .text = 85},
                       {.id = 79,
                        .className = L"CRadioButton",
                        .rect = {370, 665, 400, 695},
                        .image = L"btn_direction_left.png",
                        .frames = 8},
                       {.id = 80,
                        .className = L"CRadioButton",
                        .rect = {450, 665, 480, 695},
                        .image = L"btn_direction_right.png",
                        .frames = 8},
                       {.id = 81,
                        .className = L"CRadioButton",
                        .rect = {370, 665, 400, 695},
                        .image = L"btn_direction_top.png",
                        .frames = 8},
                       {.id = 82,
                        .className = L"CRadioButton",
                        .rect = {450, 665, 480, 695},
                        .image = L"btn_direction_bottom.png",
                        .frames = 8},
                       // The per-key slot list and its button are not placed.
                       {.id = 101,
                        .className = L"MComboBox",
                        .rect = kNotPlaced,
                        .image = L"img_combobox.png",
                        .frames = 4},
                       {.id = 102,
                        .className = L"MButton",
                        .rect = kNotPlaced,
                        .image = L"btn_apply.png",
                        .frames = 4,
                        .text = 87}});
    // Brightness and speed start at 1 to 4; ApplyLayout raises the maximum when the model gives
    // one.
    SetupSlider(controls_.Get<LumoUI::MSlider>(kBrightnessSliderId), 1, 4, 4);
    SetupSlider(controls_.Get<LumoUI::MSlider>(kSpeedSliderId), 1, 4, 3);
    // Two radio groups: left/right and top/bottom, each with its first button checked. Buttons
    // 79/81 and 80/82 share places, and at most one pair shows unless a mode has both direction
    // bits.
    for (const auto& [id, group, checked] : {std::tuple{79u, L"IDC_LIGHT_STC_DIRECTION1", true},
                                             std::tuple{80u, L"IDC_LIGHT_STC_DIRECTION1", false},
                                             std::tuple{81u, L"IDC_LIGHT_STC_DIRECTION2", true},
                                             std::tuple{82u, L"IDC_LIGHT_STC_DIRECTION2", false}}) {
        if (auto* radio = controls_.Get<LumoUI::CRadioButton>(id)) {
            radio->SetGroupName(group);
            radio->SetControlCheck(checked ? 1 : 0);
        }
    }
}

void LightPage::BuildColours(LumoUI::MPanel& layout) {
    // Skipped when Make returns null or a control that is not a CColorButton.
    const auto colourButton = [&](UINT id, CRect rect, const wchar_t* group, COLORREF colour) {
        if (auto* button = dynamic_cast<LumoUI::CColorButton*>(
                controls_.Make(layout, {.id = id, .className = L"CColorButton", .rect = rect}))) {
            button->SetGroupName(group);
            button->SetColor(colour);
        }
    };
    // The first palette: the colourful button, then seven colours.
    controls_.Make(layout,
                   {.id = 83, .className = L"MText", .rect = {740, 490, 890, 520}, .text = 89});
    // The colourful button takes slot 0, so the colours land in slots 1 to 7 as ids 85 to 91,
    // filling the range 83 to 91 of kFeatures.
    if (auto* colourful = dynamic_cast<LumoUI::CColorButton*>(
            controls_.Make(layout, {.id = 84,
                                    .className = L"CColorButton",
                                    .rect = RowButton(762, 520, 0),
                                    .image = L"btn_colorful.png",
                                    .frames = 4}))) {
        colourful->SetGroupName(L"IDC_LIGHT_STC_COLORS");
    }
    for (int i = 0; i < 7; ++i) {
        colourButton(85 + i, RowButton(762, 520, i + 1), L"IDC_LIGHT_STC_COLORS",
                     kPresetColours[i]);
    }
    // The second palette: black (not placed), then the seven colours.
    controls_.Make(layout,
                   {.id = 92, .className = L"MText", .rect = {740, 490, 890, 520}, .text = 89});
    // The second palette's title and buttons share the first palette's places; CFG_PALETTE and
    // CFG_PALETTE2 decide which of the two shows. Black (93) is not placed, so its colours start
    // at slot 0.
    colourButton(93, CRect(), L"IDC_LIGHT_STC_COLORSS", 0);
    for (int i = 0; i < 7; ++i) {
        colourButton(94 + i, RowButton(762, 520, i), L"IDC_LIGHT_STC_COLORSS", kPresetColours[i]);
    }
    // The one colour of a mode and its colourful box.
    colourButton(103, CRect(740, 465, 790, 505), L"IDC_CUSTOMLIGHT_STC_LIGHTCOLOR", 0x0000FF);
    controls_.MakeAll(
        layout, {{.id = 104,
                  .className = L"CCheckButton",
                  .rect = {820, 465, 920, 505},
                  .image = L"btn_checkbox.png",
                  .frames = 8,
                  .text = 90},
                 // The RGB group.
                 {.id = 105, .className = L"MText", .rect = {740, 515, 840, 545}, .text = 91},
                 {.id = 106, .className = L"CArea", .rect = {720, 545, 1270, 695}, .area = true},
                 {.id = 107,
                  .className = L"CirclePalette",
                  .rect = {720, 555, 851, 686},
                  .image = L"img_circlepalette.png"}});
    if (auto* panel = controls_.Get<LumoUI::CArea>(106)) {
        panel->SetTransparent(50, 50, kPanelColour);
    }
    const wchar_t* const channels[] = {L"R", L"G", L"B"};
    const int positions[] = {255, 225, 0};
    // One row per channel, 30 apart (tops 555, 585 and 615). Each row holds label 108+i, slider
    // 111+i and field 114+i; the sliders start at R 255, G 225 and B 0.
    for (int i = 0; i < 3; ++i) {
        const int top = 555 + 30 * i;
        if (auto* label = controls_.Make(layout, {.id = static_cast<UINT>(108 + i),
                                                  .className = L"MText",
                                                  .rect = {880, top, 902, top + 30}})) {
            label->SetTitle(channels[i]);
        }
        auto* slider = dynamic_cast<LumoUI::MSlider*>(
            controls_.Make(layout, {.id = static_cast<UINT>(111 + i),
                                    .className = L"MSlider",
                                    .rect = {902, top, 1150, top + 30},
                                    .image = L"img_slider_back.png"}));
        SetupSlider(slider, 0, 255, positions[i]);
        if (slider != nullptr) {
            slider->SetShowText(0);
        }
        controls_.Make(layout, {.id = static_cast<UINT>(114 + i),
                                .className = L"MEdit",
                                .rect = {1155, top + 2, 1202, top + 26},
                                .image = L"img_edit.png",
                                .frames = 4});
    }
    // Default colour row: black in slot 0, the seven colours in slots 1 to 7 (ids 118 to 124), and
    // 125 unplaced. This closes the range 105 to 125.
    colourButton(117, RowButton(902, 655, 0), L"IDC_LIGHT_STC_DEFAULTCOLOR", 0);
    for (int i = 0; i < 7; ++i) {
        colourButton(118 + i, RowButton(902, 655, i + 1), L"IDC_LIGHT_STC_DEFAULTCOLOR",
                     kPresetColours[i]);
    }
    colourButton(125, CRect(), L"IDC_LIGHT_STC_DEFAULTCOLOR", 0);
}

void LightPage::BuildMusic(LumoUI::MPanel& layout) {
    // The first report family's music controls.
    controls_.MakeAll(
        layout, {{.id = 126, .className = L"MText", .rect = {355, 490, 550, 520}, .text = 100},
                 {.id = 127,
                  .className = L"MComboBox",
                  .rect = {350, 520, 588, 558},
                  .image = L"img_combobox.png",
                  .frames = 4},
                 {.id = 128, .className = L"MText", .rect = {355, 560, 550, 590}, .text = 102},
                 {.id = 129,
                  .className = L"MSlider",
                  .rect = {350, 590, 593, 640},
                  .image = L"img_slider_back.png"},
                 {.id = 130, .className = L"MText", .rect = {725, 490, 920, 520}, .text = 104},
                 {.id = 131,
                  .className = L"MComboBox",
                  .rect = {720, 520, 958, 558},
                  .image = L"img_combobox.png",
                  .frames = 4},
                 {.id = 132, .className = L"MText", .rect = {725, 560, 920, 590}, .text = 105},
                 {.id = 133,
                  .className = L"MSlider",
                  .rect = {720, 590, 958, 640},
                  .image = L"img_slider_back.png"},
                 // The second family's.
                 {.id = 134, .className = L"MText", .rect = {660, 465, 820, 495}, .text = 100},
                 {.id = 135,
                  .className = L"MComboBox",
                  .rect = {662, 495, 898, 525},
                  .image = L"img_combobox.png",
                  .frames = 4},
                 {.id = 136, .className = L"MText", .rect = {660, 531, 820, 561}, .text = 103},
                 {.id = 137,
                  .className = L"MSlider",
                  .rect = {662, 561, 898, 611},
                  .image = L"img_slider_back.png"},
                 {.id = 138, .className = L"MText", .rect = kNotPlaced, .text = 104},
                 {.id = 139,
                  .className = L"MComboBox",
                  .rect = kNotPlaced,
                  .image = L"img_combobox.png",
                  .frames = 4},
                 {.id = 140, .className = L"MText", .rect = kNotPlaced, .text = 89}});
    // Slider ranges: 0 to 200 starting at 60, 0 to 100 at 100, and the second family's 0 to 200 at
    // 100.
    SetupSlider(controls_.Get<LumoUI::MSlider>(129), 0, 200, 60);
    SetupSlider(controls_.Get<LumoUI::MSlider>(133), 0, 100, 100);
    SetupSlider(controls_.Get<LumoUI::MSlider>(137), 0, 200, 100);
    // Ids 141 to 147 are unplaced, but they fall in the second family's range and follow its
    // visibility.
    for (int i = 0; i < 7; ++i) {
        if (auto* button = dynamic_cast<LumoUI::CColorButton*>(
                controls_.Make(layout, {.id = static_cast<UINT>(141 + i),
                                        .className = L"CColorButton",
                                        .rect = kNotPlaced}))) {
            button->SetGroupName(L"IDC_LIGHT_STC_MUSICCOLORS");
            button->SetColor(kPresetColours[i]);
        }
    }
}

void LightPage::BuildAreas(LumoUI::MPanel& layout) {
    // Example: area 0's title {620,440,770,465} puts its buttons in row RowButton(642, 465, i) as
    // ids 149 to 155. Area 6's empty title gives empty rectangles.
    for (int area = 0; area < 6; ++area) {
        const ColourArea& each = kAreas[area];
        controls_.Make(
            layout,
            {.id = each.titleId, .className = L"MText", .rect = each.title, .text = each.text});
        for (int i = 0; i < 7; ++i) {
            const CRect rect = each.title.IsRectEmpty()
                                   ? CRect()
                                   : RowButton(each.title.left + 22, each.title.bottom, i);
            if (auto* button = dynamic_cast<LumoUI::CColorButton*>(controls_.Make(
                    layout,
                    {.id = each.titleId + 1 + i, .className = L"CColorButton", .rect = rect}))) {
                button->SetGroupName(kAreaGroups[area]);
                button->SetColor(kPresetColours[i]);
            }
        }
    }
}

// The client rectangle is ignored; PageControls places every control by the rectangle it was made
// with.
void LightPage::Place(CRect) {
    controls_.Place();
}

// Without CFG_MUSIC both music ranges hide; with it, only the range of the given family shows.
void LightPage::ShowFeatures(int configFunc, bool secondFamily) {
    for (const Feature& feature : kFeatures) {
        const bool shown = (configFunc & feature.bits) != 0;
        for (UINT id = feature.first; id <= feature.last; ++id) {
            controls_.SetVisible(id, shown);
        }
    }
    const bool music = (configFunc & CFG_MUSIC) != 0;
    for (UINT id = kFirstFamilyMusic[0]; id <= kFirstFamilyMusic[1]; ++id) {
        controls_.SetVisible(id, music && !secondFamily);
    }
    for (UINT id = kSecondFamilyMusic[0]; id <= kSecondFamilyMusic[1]; ++id) {
        controls_.SetVisible(id, music && secondFamily);
    }
    shownFeatures_ = configFunc;
    ShowScreenNotice();
}

// Without a window, access counts as allowed, so the notice hides. The notice shows only for a
// screen mode whose access is not allowed. Its text is set only when it shows: 590 for no sharing,
// otherwise 591.
void LightPage::ShowScreenNotice() {
    const ScreenAccess access =
        window_ != nullptr ? window_->ScreenAccessNow() : ScreenAccess::kAllowed;
    const bool shown = (shownFeatures_ & CFG_SCREEN) != 0 && access != ScreenAccess::kAllowed;
    if (auto* notice = controls_.Get<LumoUI::MText>(kScreenNoticeId); notice != nullptr && shown) {
        const int text =
            access == ScreenAccess::kNoSharing ? kNoScreenSharingText : kScreenSharingDeclinedText;
        notice->SetTitle(LanguageTexts::Instance().GetText(text).c_str());
    }
    controls_.SetVisible(kScreenNoticeId, shown);
}

// Handles only the screen access notification; it re-evaluates the notice, answers 0 and returns
// true to mark the message handled.
bool LightPage::OnWindowMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
    if (msg != KeyboardDlg::kScreenAccessMessage) {
        return false;
    }
    ShowScreenNotice();
    result = 0;
    return true;
}

void LightPage::ApplyTexts() {
    controls_.ApplyTexts();
    ShowScreenNotice();
    // The lists are refilled only once the window has a handle; before that they keep what Build
    // filled.
    if (window_ != nullptr && window_->GetSafeHwnd() != nullptr) {
        // The lists show texts of the language too.
        FillSlotList();
        FillMusicLists();
        FillModeList();
    }
}

// A maximum of 0 in the model leaves the slider's current maximum in place.
void LightPage::ApplyLayout(const KeyModel& model) {
    if (model.light.brightnessMax > 0) {
        if (auto* slider = controls_.Get<LumoUI::MSlider>(kBrightnessSliderId)) {
            slider->SetMaxProgress(model.light.brightnessMax);
        }
    }
    if (model.light.speedMax > 0) {
        if (auto* slider = controls_.Get<LumoUI::MSlider>(kSpeedSliderId)) {
            slider->SetMaxProgress(model.light.speedMax);
        }
    }
    // Until the light page's own logic shows a mode, the features of the layout's default
    // mode show.
    int features = 0;
    // When several entries match the default mode, the last one wins. When none matches, features
    // stays 0 and every parameter control hides.
    for (const LightModeEntry& entry : model.light.modes) {
        if (entry.mode == model.light.defaultMode) {
            features = entry.attribute;
        }
    }
    ShowFeatures(features, LightFamilyOf(model.deviceType) == LightFamily::Second);
    if (window_ != nullptr && window_->GetSafeHwnd() != nullptr) {
        FillModeList();
    }
}
