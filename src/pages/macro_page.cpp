#include "pages/macro_page.h"

#include "app/keyboard_dlg.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/core/c_area.h"

namespace {

constexpr COLORREF kPanelColour = 0x3C2A1E;
constexpr COLORREF kHeaderColour = 0x5A4632;

}  // namespace

void MacroPage::Build(KeyboardDlg& window) {
    auto* layout = dynamic_cast<LumoUI::MPanel*>(window.GetControl(kLayoutId));
    if (layout == nullptr) {
        return;
    }
    const wchar_t* const apply = L"btn_apply.png";
    const wchar_t* const edit = L"img_edit.png";
    const wchar_t* const combo = L"img_combobox.png";
    controls_.MakeAll(
        *layout,
        {{.id = 196, .className = L"CArea", .rect = {80, 80, 320, 719}, .area = true},
         {.id = 197, .className = L"MText", .rect = {80, 50, 260, 80}, .text = 300},
         {.id = kMacroListId, .className = L"DListBox", .rect = {80, 80, 320, 719}},
         // The event entry, not placed.
         {.id = 199, .className = L"MText", .rect = kNotPlaced, .text = 301},
         {.id = 200, .className = L"MComboBox", .rect = kNotPlaced, .image = combo, .frames = 4},
         {.id = 201,
          .className = L"CRadioButton",
          .rect = kNotPlaced,
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 304},
         {.id = 202,
          .className = L"CRadioButton",
          .rect = kNotPlaced,
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 305},
         {.id = 203,
          .className = L"CRadioButton",
          .rect = kNotPlaced,
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 306},
         {.id = 204, .className = L"MEdit", .rect = kNotPlaced, .image = edit, .frames = 4},
         {.id = 205,
          .className = L"MEdit",
          .rect = kNotPlaced,
          .image = edit,
          .frames = 4,
          .text = 309},
         {.id = 206, .className = L"MComboBox", .rect = kNotPlaced, .image = combo, .frames = 4},
         {.id = 207,
          .className = L"MButton",
          .rect = kNotPlaced,
          .image = apply,
          .frames = 4,
          .text = 310},
         // The list's buttons.
         {.id = 208,
          .className = L"MButton",
          .rect = {350, 150, 460, 188},
          .image = apply,
          .frames = 4,
          .text = 311},
         {.id = 209,
          .className = L"MButton",
          .rect = {470, 150, 580, 188},
          .image = apply,
          .frames = 4,
          .text = 312},
         {.id = 213,
          .className = L"MButton",
          .rect = {590, 150, 700, 188},
          .image = apply,
          .frames = 4,
          .text = 33},
         {.id = 210,
          .className = L"MButton",
          .rect = {350, 195, 460, 233},
          .image = apply,
          .frames = 4,
          .text = 31},
         {.id = 211,
          .className = L"MButton",
          .rect = kNotPlaced,
          .image = apply,
          .frames = 4,
          .text = 26},
         {.id = 212,
          .className = L"MButton",
          .rect = kNotPlaced,
          .image = apply,
          .frames = 4,
          .text = 27},
         // Play count and delays. The fixed delay field and its unit sit on the row of the
         // fixed delay option, which ends where the field begins.
         {.id = 215, .className = L"MText", .rect = {350, 295, 510, 325}, .text = 316},
         {.id = 214,
          .className = L"MEdit",
          .rect = {510, 295, 570, 325},
          .image = edit,
          .frames = 4},
         {.id = 216,
          .className = L"CRadioButton",
          .rect = {350, 345, 550, 375},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 317},
         {.id = 217,
          .className = L"CRadioButton",
          .rect = {350, 380, 550, 410},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 318},
         {.id = 218,
          .className = L"CRadioButton",
          .rect = {350, 415, 510, 445},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 319},
         {.id = 219,
          .className = L"CRadioButton",
          .rect = {350, 450, 550, 480},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 342},
         {.id = 220,
          .className = L"CRadioButton",
          .rect = {350, 485, 550, 515},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 343},
         {.id = 221,
          .className = L"CRadioButton",
          .rect = {350, 520, 550, 550},
          .image = L"btn_radiobox.png",
          .frames = 8,
          .text = 344},
         {.id = 222,
          .className = L"MEdit",
          .rect = {510, 415, 570, 445},
          .image = edit,
          .frames = 4},
         {.id = 223, .className = L"MText", .rect = {570, 415, 610, 445}, .text = 320},
         // Recording.
         {.id = 224,
          .className = L"MButton",
          .rect = {970, 660, 1090, 698},
          .image = apply,
          .frames = 4,
          .text = 321},
         {.id = 225,
          .className = L"MButton",
          .rect = {970, 660, 1090, 698},
          .image = apply,
          .frames = 4,
          .text = 322,
          .visible = false},
         // The event list with its header and buttons.
         {.id = 226, .className = L"CArea", .rect = {750, 80, 1220, 640}, .area = true},
         {.id = 227, .className = L"MText", .rect = {750, 50, 910, 80}, .text = 323},
         {.id = 228,
          .className = L"CImageButton",
          .rect = kNotPlaced,
          .image = L"btn_record_time.png",
          .frames = 4,
          .tip = 325},
         {.id = 229,
          .className = L"CImageButton",
          .rect = {1167, 85, 1187, 105},
          .image = L"btn_record_up.png",
          .frames = 4,
          .tip = 326},
         {.id = 230,
          .className = L"CImageButton",
          .rect = {1187, 85, 1207, 105},
          .image = L"btn_record_down.png",
          .frames = 4,
          .tip = 327},
         {.id = 231,
          .className = L"CImageButton",
          .rect = {1147, 85, 1167, 105},
          .image = L"btn_record_del.png",
          .frames = 4,
          .tip = 312},
         {.id = 232, .className = L"CArea", .rect = {750, 80, 1220, 110}, .area = true},
         {.id = 233, .className = L"MText", .rect = {750, 80, 910, 110}, .text = 335},
         {.id = 234, .className = L"MText", .rect = {930, 80, 1030, 110}, .text = 336},
         // Ends before the event buttons at its right.
         {.id = 235, .className = L"MText", .rect = {1050, 80, 1145, 110}, .text = 337},
         {.id = kEventListId, .className = L"CRecordList", .rect = {750, 110, 1220, 640}},
         {.id = 237,
          .className = L"MButton",
          .rect = kNotPlaced,
          .image = apply,
          .frames = 4,
          .text = 329}});
    for (const auto& [id, colour] : {std::pair{196u, kPanelColour}, std::pair{226u, kPanelColour},
                                     std::pair{232u, kHeaderColour}}) {
        if (auto* panel = controls_.Get<LumoUI::CArea>(id)) {
            panel->SetTransparent(50, 50, colour);
        }
    }
    for (const UINT id : {233u, 234u, 235u}) {
        if (auto* header = controls_.Get<LumoUI::MControlFont>(id)) {
            header->SetAlignment(1, 4);
        }
    }
    const struct {
        UINT first;
        UINT last;
        const wchar_t* group;
    } groups[] = {{201, 203, L"MACRO_EVENT"}, {216, 218, L"DELAY_TIME"}, {219, 221, L"LOOP_TYPE"}};
    for (const auto& group : groups) {
        for (UINT id = group.first; id <= group.last; ++id) {
            if (auto* radio = controls_.Get<LumoUI::CRadioButton>(id)) {
                radio->SetGroupName(group.group);
                radio->SetControlCheck(id == group.first ? 1 : 0);
            }
        }
    }
    SetUpEntryList(controls_.Get<LumoUI::DListBox>(kMacroListId), EntryRenaming::kInPlace);
    if (auto* delay = controls_.Get<LumoUI::MEdit>(222)) {
        delay->SetEditText(L"10");
    }
    ApplyTexts();
    texts_ = LanguageTexts::Instance().SubscribeApplyLanguage([this] { ApplyTexts(); });
}

void MacroPage::Place(CRect) {
    controls_.Place();
}

void MacroPage::ApplyTexts() {
    controls_.ApplyTexts();
}
