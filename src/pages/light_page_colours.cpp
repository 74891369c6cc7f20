// The light page's colours: picking the one colour of a mode (wheel, sliders, fields, preset
// buttons) and painting keys one by one in a per-key mode.
#include <string>
#include <vector>

#include "app/keyboard_dlg.h"
#include "app/worker_command.h"
#include "lumoui/controls/c_check_button.h"
#include "lumoui/controls/c_color_button.h"
#include "lumoui/controls/circle_palette.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/m_edit.h"
#include "lumoui/controls/m_slider.h"
#include "pages/light_page.h"

namespace {

constexpr int kSlotText = 86;

// Reads byte `channel` of a COLORREF, with channel 0 as the low byte, which is red in the Windows
// 0x00BBGGRR layout. For example, colour 0x00336699 with channel 1 gives (0x336699 >> 8) & 0xFF =
// 0x66 = 102.
int Channel(COLORREF colour, int channel) {
    return static_cast<int>((colour >> (8 * channel)) & 0xFF);
}

}  // namespace

// Copies one colour into the three channel sliders and fields, then moves the wheel marker.
// Channels 0, 1 and 2 go to consecutive ids starting at kFirstChannelSliderId and
// kFirstChannelFieldId.
void LightPage::ShowRgb(COLORREF colour) {
    // While this flag is up, OnControlMessage ignores the fields' text-change notices. Without it,
    // each SetTitle below would run PickColourFromFields on a half-written colour.
    settingFields_ = true;
    for (int channel = 0; channel < 3; ++channel) {
        const int value = Channel(colour, channel);
        if (auto* slider = controls_.Get<LumoUI::MSlider>(kFirstChannelSliderId +
                                                          static_cast<UINT>(channel))) {
            slider->SetProgress(value);
        }
        if (auto* field =
                controls_.Get<LumoUI::MEdit>(kFirstChannelFieldId + static_cast<UINT>(channel))) {
            field->SetTitle(std::to_wstring(value).c_str());
        }
    }
    settingFields_ = false;
    // The wheel's marker follows a colour chosen elsewhere; its own pick leaves it in place.
    if (auto* wheel = controls_.Get<LumoUI::CirclePalette>(kColourWheelId)) {
        wheel->SetSelectColor(colour);
    }
}

// Every colour source leads here: the wheel, sliders, fields, preset buttons and the colourful
// reset. It returns at once when there is no window, before touching any control.
void LightPage::PickColour(COLORREF colour) {
    if (window_ == nullptr) {
        return;
    }
    ShowRgb(colour);
    if (auto* button = controls_.Get<LumoUI::CColorButton>(kColourButtonId)) {
        button->SetColor(colour);
    }
    LumoUI::KeyboardCtrl* picture = Picture();
    const bool perKey = (configFunc_ & CFG_PERKEY) != 0;
    // This returns false when no mode is shown or the mode has no record. The controls above still
    // show the colour, but nothing is stored or sent.
    const bool stored = ChangeRecord(
        [&](LightModeRecord& record) { record.color_value = static_cast<int>(colour); });
    if (perKey) {
        // The colour is the paint of the keys clicked next; nothing goes to the keyboard.
        if (picture != nullptr) {
            picture->SetCustomColor(colour);
        }
    } else if (stored) {
        if (picture != nullptr) {
            picture->SetLightModeColor(0, colour);
        }
        window_->QueueCommandUnlessWaiting(CMD_WRITE_LIGHT);
    }
    // Choosing a single colour ends the colourful cycle. keepColour = true stops SetColourful from
    // resetting to red and calling back into this method.
    auto* box = controls_.Get<LumoUI::CCheckButton>(kColourfulBoxId);
    if (box != nullptr && box->GetCheck() != 0) {
        box->SetCheck(0);
        SetColourful(false, true);
    }
}

// Builds a colour from the three sliders. Each value is clamped to 0..255, and a missing slider
// counts as 0. For example, sliders 255, 128, 0 give 0x000080FF.
void LightPage::PickColourFromSliders() {
    COLORREF colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        auto* slider =
            controls_.Get<LumoUI::MSlider>(kFirstChannelSliderId + static_cast<UINT>(channel));
        const int value = slider != nullptr ? std::clamp(slider->GetProgress(), 0, 255) : 0;
        colour |= static_cast<COLORREF>(value) << (8 * channel);
    }
    PickColour(colour);
}

// The field being edited is read from its live edit text; the other two are read from their
// titles. Any channel that can't be parsed keeps the slider's current value. `shown` is the colour
// the sliders hold now, so only a real change is picked.
void LightPage::PickColourFromFields(UINT fieldId) {
    COLORREF colour = 0;
    COLORREF shown = 0;
    bool rewrite = false;
    for (int channel = 0; channel < 3; ++channel) {
        const UINT id = kFirstChannelFieldId + static_cast<UINT>(channel);
        auto* field = controls_.Get<LumoUI::MEdit>(id);
        auto* slider =
            controls_.Get<LumoUI::MSlider>(kFirstChannelSliderId + static_cast<UINT>(channel));
        const int current = slider != nullptr ? std::clamp(slider->GetProgress(), 0, 255) : 0;
        int value = current;
        if (field != nullptr) {
            const CString text = id == fieldId ? field->GetEditText() : field->GetTitleEx();
            if (const std::optional<int> typed = ColourChannelOf(text)) {
                value = *typed;
                // Text whose canonical form differs from the parsed value, such as "007" read as
                // 7, is marked for rewriting.
                rewrite = rewrite || text != std::to_wstring(value);
            }
        }
        colour |= static_cast<COLORREF>(value) << (8 * channel);
        shown |= static_cast<COLORREF>(current) << (8 * channel);
    }
    if (colour != shown) {
        PickColour(colour);
    } else if (rewrite) {
        // Out of range, or written otherwise: the field shows the value in use.
        ShowRgb(colour);
    }
}

// Copies the colour of every key in the picture into rows for the current profile, tagged with
// kFirstKeyColourSlot. The stored key colours are then replaced, and the write is queued behind a
// wait dialog.
void LightPage::StoreKeyColours() {
    LumoUI::KeyboardCtrl* picture = Picture();
    if (picture == nullptr || window_ == nullptr) {
        return;
    }
    const int profile = window_->CurrentProfile();
    std::vector<KeyColour> rows;
    for (const LumoUI::KeyboardCtrl::KeyColor& key : picture->GetKeyColors()) {
        KeyColour row;
        row.profile = profile;
        row.light_id = kFirstKeyColourSlot;
        row.key_code = static_cast<int>(key.key_code);
        row.key_rgb = static_cast<int>(key.color);
        rows.push_back(row);
    }
    DeviceDatabase& database = window_->Database();
    // The delete runs before the insert, so the new rows are the ones left stored.
    database.DeleteKeyColours();
    database.InsertKeyColours(rows);
    window_->QueueCommand(CMD_WRITE_KEY_COLOURS);
    window_->ShowWaitDialog();
}

// Paints every key checked by the last frame selection with the current custom colour. It then
// clears the checks, so the next frame starts empty, and stores the result.
void LightPage::PaintBandedKeys() {
    LumoUI::KeyboardCtrl* picture = Picture();
    if (picture == nullptr) {
        return;
    }
    const COLORREF paint = picture->GetCustomColor();
    for (const LumoUI::KEY_INFO* item : picture->GetKeyItems()) {
        if (item != nullptr && item->check != 0) {
            picture->SetKeyColor(item->key_code, paint);
        }
    }
    picture->ResetAllItemCheck(0);
    picture->RepaintChangedKeys();
    StoreKeyColours();
}

// Every key is set to 0 first, so a key with no stored row doesn't keep the colour of the previous
// slot. The slot is an offset from kFirstKeyColourSlot.
void LightPage::LoadSlotColours(int slot) {
    LumoUI::KeyboardCtrl* picture = Picture();
    if (picture == nullptr || window_ == nullptr) {
        return;
    }
    picture->ResetAllItemsColor(0);
    std::vector<KeyColour> rows;
    window_->Database().ListKeyColours(kFirstKeyColourSlot + slot, rows);
    for (const KeyColour& row : rows) {
        picture->SetKeyColor(static_cast<UINT>(row.key_code), static_cast<COLORREF>(row.key_rgb));
    }
    picture->RepaintChangedKeys();
}

// Rebuilds three entries, named with the slot text and numbers 1 to 3, which carry item data 1 to
// 3. The selected index is kept, and no selection (-1) becomes index 0.
void LightPage::FillSlotList() {
    auto* slots = controls_.Get<LumoUI::MComboBox>(kSlotListId);
    if (slots == nullptr) {
        return;
    }
    const int selected = std::max(slots->GetCurSel(), 0);
    const CString name = LanguageTexts::Instance().GetText(kSlotText);
    slots->DelAllItems();
    for (int slot = 1; slot <= 3; ++slot) {
        slots->AddItem((name + L" " + std::to_wstring(slot)).c_str(), slot);
    }
    slots->SetCurSel(selected);
}

void LightPage::SelectSlot() {
    auto* slots = controls_.Get<LumoUI::MComboBox>(kSlotListId);
    if (slots == nullptr || window_ == nullptr) {
        return;
    }
    // The zero-based list index is used here, not the item data 1 to 3, and no selection counts as
    // index 0.
    const int slot = std::max(slots->GetCurSel(), 0);
    window_->SetSlotSelection(slot);
    // Only the first family sends a slot effect and loads that slot's key colours.
    if (Family() != LightFamily::First) {
        return;
    }
    LightModeRecord record;
    if (!window_->Database().GetLightMode(window_->CurrentProfile(), currentMode_, record)) {
        return;
    }
    window_->SendLightEffectSlot(record, slot);
    LoadSlotColours(slot);
}
