// The light page's modes: the list, showing a mode's parameters and features, choosing a
// mode, and the parameter changes that are stored and sent at once.
#include <vector>

#include "app/keyboard_dlg.h"
#include "app/worker_command.h"
#include "lumoui/controls/c_check_button.h"
#include "lumoui/controls/c_color_button.h"
#include "lumoui/controls/c_radio_button.h"
#include "lumoui/controls/d_list_box.h"
#include "lumoui/controls/m_button.h"
#include "lumoui/controls/m_slider.h"
#include "pages/light_page.h"

namespace {

// The ids of the colour areas: each title is followed by its seven buttons.
constexpr UINT kFirstAreaId = 148;
// 195 = 148 + 5 × 8 + 7: the ids form six blocks of eight, from a title at offset 0 to its last
// button at offset 7.
constexpr UINT kLastAreaId = 195;
constexpr UINT kAreaStride = 8;
// Each palette takes eight consecutive ids: 84 to 91 for the first and 93 to 100 for the second.
constexpr int kPaletteButtons = 8;
constexpr UINT kPaletteId = 84;
constexpr UINT kPalette2Id = 93;
// All keys are reset to this colour when the second family shows a music mode.
constexpr COLORREF kMusicLevelColour = 0xFFFF00;
constexpr int kPerKeyButtonText = 87;

void SetSlider(LumoUI::MSlider* slider, int position) {
    if (slider != nullptr) {
        slider->SetProgress(position);
    }
}

}  // namespace

// With no window, device type 0 decides the family.
LightFamily LightPage::Family() const {
    return LightFamilyOf(window_ != nullptr ? window_->Layouts().Model()->deviceType : 0);
}

LumoUI::KeyboardCtrl* LightPage::Picture() const {
    return controls_.Get<LumoUI::KeyboardCtrl>(kPictureId);
}

// Reads the current mode's record, changes it and writes it back. It returns false without
// touching the database when currentMode_ is 0 or the record is absent, and callers send a write
// only on true. It needs window_ to be non-null.
bool LightPage::ChangeRecord(const std::function<void(LightModeRecord&)>& change) {
    DeviceDatabase& database = window_->Database();
    const int profile = window_->CurrentProfile();
    LightModeRecord record;
    if (currentMode_ == 0 || !database.GetLightMode(profile, currentMode_, record)) {
        return false;
    }
    change(record);
    database.UpdateLightMode(profile, currentMode_, record);
    return true;
}

// The wait dialog appears only when the command was really queued and the caller asked for it.
void LightPage::QueueLightWrite(bool withWaitDialog) {
    if (window_->QueueCommandUnlessWaiting(CMD_WRITE_LIGHT) && withWaitDialog) {
        window_->ShowWaitDialog();
    }
}

// Known ids are handled in order: the fixed ids in the switch, then the id ranges, then the music
// controls. A known id returns true even when its notice code is ignored. False comes only from
// the missing window or from OnMusicMessage.
bool LightPage::OnControlMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    if (window_ == nullptr) {
        return false;
    }
    switch (id) {
        case kModeListId:
            if (code == MN_CLICKED) {
                SelectMode();
            }
            return true;
        case kBrightnessSliderId:
        case kSpeedSliderId:
            // The drag stores every step; the release also shows the wait dialog.
            if (code == MN_CLICKED || code == MN_POSCHANGED) {
                auto* slider = controls_.Get<LumoUI::MSlider>(id);
                const int position = slider != nullptr ? slider->GetProgress() : 0;
                if (id == kBrightnessSliderId) {
                    SetBrightness(position, code == MN_CLICKED);
                } else {
                    SetSpeed(position, code == MN_CLICKED);
                }
            }
            return true;
        // The direction radios form two pairs, 79/80 and 81/82, as ShowDirections reads them.
        case 79:
        case 80:
        case 81:
        case 82:
            if (code == MN_CLICKED) {
                SetDirection(id);
            }
            return true;
        case kPictureId:
            // The picture's notices count only in a per-key mode: a click stores the key colours,
            // and a finished frame selection paints the framed keys.
            if ((configFunc_ & CFG_PERKEY) != 0) {
                if (code == MN_CLICKED) {
                    StoreKeyColours();
                } else if (code == MN_FRAMESELECTED) {
                    PaintBandedKeys();
                }
            }
            return true;
        case kSlotListId:
            if (code == MN_CLICKED) {
                SelectSlot();
            }
            return true;
        case kColourfulBoxId:
            if (code == MN_CLICKED) {
                auto* box = controls_.Get<LumoUI::CCheckButton>(kColourfulBoxId);
                // keepColour = false, so unchecking the box by hand resets the colour to red.
                SetColourful(box != nullptr && box->GetCheck() != 0, false);
            }
            return true;
        case kColourWheelId:
            if (code == MN_COLORCHANGED) {
                // The wheel passes the chosen colour in lparam.
                PickColour(static_cast<COLORREF>(lparam));
            }
            return true;
        default:
            break;
    }
    if (id >= kPaletteId && id < kPaletteId + kPaletteButtons) {
        if (code == MN_CLICKED) {
            // The index is the offset within the palette; for example, id 87 selects index 3.
            SetColourIndex(static_cast<int>(id - kPaletteId));
        }
        return true;
    }
    if (id >= kPalette2Id && id < kPalette2Id + kPaletteButtons) {
        if (code == MN_CLICKED) {
            SetColourIndex(static_cast<int>(id - kPalette2Id));
        }
        return true;
    }
    if (id >= kFirstChannelSliderId && id < kFirstChannelSliderId + 3) {
        // The channel sliders act only on the click notice, not on every position change. The
        // fields act on text changes outside ShowRgb.
        if (code == MN_CLICKED) {
            PickColourFromSliders();
        }
        return true;
    }
    if (id >= kFirstChannelFieldId && id < kFirstChannelFieldId + 3) {
        if (code == MN_TEXTCHANGED && !settingFields_) {
            PickColourFromFields(id);
        }
        return true;
    }
    if (id >= 117 && id <= 125) {
        if (code == MN_CLICKED) {
            if (auto* button = controls_.Get<LumoUI::CColorButton>(id)) {
                PickColour(button->GetColor());
            }
        }
        return true;
    }
    if (id >= kFirstAreaId && id <= kLastAreaId) {
        // An offset that is a multiple of eight is an area title and is ignored. For example, id
        // 157 gives 9 % 8 = 1, a button, while 156 gives 8 % 8 = 0, a title.
        if (code == MN_CLICKED && (id - kFirstAreaId) % kAreaStride != 0) {
            SetAreaColour(id);
        }
        return true;
    }
    return OnMusicMessage(id, code, wparam);
}

void LightPage::Refresh(int pageMask) {
    if ((pageMask & kLightPageBit) != 0) {
        FillModeList();
    }
}

void LightPage::AfterFactoryReset() {
    FillModeList();
}

void LightPage::OnProfileChanged(int) {
    FillModeList();
}

// Lists the modes of the current profile that ListsLightMode allows for the current connection,
// then shows the mode picked by ModeToSelect. CreateLightModes runs first, so the listing reads
// the records it prepares. currentMode_ and configFunc_ are reset before any mode shows.
void LightPage::FillModeList() {
    auto* list = controls_.Get<LumoUI::DListBox>(kModeListId);
    if (window_ == nullptr || list == nullptr) {
        return;
    }
    const std::shared_ptr<const KeyModel> model = window_->Layouts().Model();
    DeviceDatabase& database = window_->Database();
    const int profile = window_->CurrentProfile();
    CreateLightModes(database, profile, model->light, Family());
    // Until a mode shows, no mode's features run.
    currentMode_ = 0;
    configFunc_ = 0;
    window_->SetCurrentLightMode(0, 0);

    list->DeleteAllItems();
    std::vector<LightModeRecord> records;
    database.ListLightModes(profile, records);
    std::vector<int> listed;
    const int connection = window_->ConnectionMode();
    for (const LightModeRecord& record : records) {
        if (!ListsLightMode(record.config_func, connection)) {
            continue;
        }
        int key = 0;
        // A record name is a language text id. std::stoi reads a leading number, so "12abc" gives
        // 12. A name with no leading number throws, becomes 0 and gets an empty label.
        try {
            key = std::stoi(record.name);
        } catch (...) {
            key = 0;
        }
        const CString text = key > 0 ? LanguageTexts::Instance().GetText(key) : CString();
        list->AddItem(text.c_str(), record.mode);
        listed.push_back(record.mode);
    }
    // A profile whose active mode went to another profile shows its default mode.
    const int select =
        ModeToSelect(listed, database.GetActiveLightMode(profile), model->light.defaultMode);
    list->SetCurSel(list->FindItemData(select));
    ShowMode();
    LoadMusicLayer();
}

void LightPage::ShowMode() {
    auto* list = controls_.Get<LumoUI::DListBox>(kModeListId);
    if (list == nullptr || list->GetCurSel() < 0) {
        return;
    }
    // Each list item's data is the mode number added in FillModeList.
    const int mode = static_cast<int>(list->GetCurData());
    DeviceDatabase& database = window_->Database();
    const int profile = window_->CurrentProfile();
    LightModeRecord record;
    if (!database.GetLightMode(profile, mode, record)) {
        return;
    }
    currentMode_ = mode;
    configFunc_ = record.config_func;
    // Showing a mode also makes it the profile's active mode, which FillModeList reads back next
    // time.
    database.SetActiveLightMode(profile, mode);
    window_->SetCurrentLightMode(mode, configFunc_);

    const int features = configFunc_;
    const bool secondFamily = Family() == LightFamily::Second;
    LumoUI::KeyboardCtrl* picture = Picture();
    if (picture != nullptr) {
        // KBM_LIGHT is the default picture mode; the per-key and music blocks below override it,
        // and the last one to run wins.
        picture->SetKeyboardCtrlMode(LumoUI::KBM_LIGHT);
    }
    ShowFeatures(features, secondFamily);

    SetSlider(controls_.Get<LumoUI::MSlider>(kBrightnessSliderId),
              (features & CFG_BRIGHTNESS) != 0 ? record.brightness : 0);
    // Only the low four bits are the speed, so 0x35 shows 5. SetSpeed keeps the upper bits.
    const int speed = record.speed & 0x0F;
    SetSlider(controls_.Get<LumoUI::MSlider>(kSpeedSliderId),
              (features & CFG_SPEED) != 0 ? speed : 0);
    if ((features & CFG_SPEED) != 0 && picture != nullptr) {
        picture->SetLightSpeed(speed);
    }
    ShowDirections(record);
    if ((features & CFG_COLOR) != 0) {
        if (auto* button = controls_.Get<LumoUI::CColorButton>(kColourButtonId)) {
            button->SetColor(static_cast<COLORREF>(record.color_value));
        }
        if (auto* box = controls_.Get<LumoUI::CCheckButton>(kColourfulBoxId)) {
            box->SetCheck(record.colorful == 1 ? 1 : 0);
        }
        if (picture != nullptr) {
            picture->SetLightModeColor(record.colorful == 1 ? 1 : 0,
                                       static_cast<COLORREF>(record.color_value));
        }
    }
    if ((features & CFG_RGB) != 0) {
        ShowRgb(ShownColour(record));
    }
    for (const auto& [bit, first] :
         {std::pair{CFG_PALETTE, kPaletteId}, std::pair{CFG_PALETTE2, kPalette2Id}}) {
        if ((features & bit) != 0) {
            // An index out of range is clamped to the palette; for example, 9 checks button 7.
            const int index = std::clamp(record.colorindex, 0, kPaletteButtons - 1);
            if (auto* button =
                    controls_.Get<LumoUI::CColorButton>(first + static_cast<UINT>(index))) {
                button->SetControlCheck(1);
            }
        }
    }
    if (picture != nullptr) {
        // Frame selection is enabled only in a per-key mode and disabled otherwise.
        picture->EnableFrameSelect((features & CFG_PERKEY) != 0 ? 1 : 0);
    }
    if ((features & CFG_PERKEY) != 0 && picture != nullptr) {
        picture->SetKeyboardCtrlMode(LumoUI::KBM_USERLIGHT);
        picture->SetLightModeColor(0, 0);
        if (auto* button = controls_.Get<LumoUI::MButton>(102)) {
            button->SetTitle(LanguageTexts::Instance().GetText(kPerKeyButtonText).c_str());
        }
        // A per-key mode opens on slot 0, and its stored colour becomes the paint for the next
        // clicked keys.
        LoadSlotColours(0);
        const COLORREF colour = static_cast<COLORREF>(record.color_value);
        if (auto* button = controls_.Get<LumoUI::CColorButton>(kColourButtonId)) {
            button->SetColor(colour);
        }
        ShowRgb(colour);
        picture->SetCustomColor(colour);
    }
    if ((features & (CFG_MUSIC | CFG_SCREEN)) != 0 && picture != nullptr) {
        // The streamed colours paint the keys; the second family's keyboard shows the music
        // itself and its keys take the level colour.
        picture->SetKeyboardCtrlMode(LumoUI::KBM_MUSIC);
        if ((features & CFG_MUSIC) != 0 && secondFamily) {
            picture->ResetAllItemsColor(kMusicLevelColour);
        }
    }
    if ((features & CFG_AREAS) != 0) {
        ShowAreas(record);
    }
}

// For each direction pair enabled in configFunc_, checks the pair's first button (79 or 81) or its
// second (80 or 82). FirstDirectionChecked decides which, per family.
void LightPage::ShowDirections(const LightModeRecord& record) {
    const LightFamily family = Family();
    const bool first = FirstDirectionChecked(record.direction, family);
    for (const auto& [bit, firstId] :
         {std::pair{CFG_DIRECTION_LR, 79u}, std::pair{CFG_DIRECTION_UD, 81u}}) {
        if ((configFunc_ & bit) == 0) {
            continue;
        }
        if (auto* button = controls_.Get<LumoUI::CRadioButton>(first ? firstId : firstId + 1)) {
            button->SetControlCheck(1);
        }
    }
}

void LightPage::ShowAreas(const LightModeRecord& record) {
    for (int area = 1; area <= kColourAreas; ++area) {
        // For example, area 2 with colour 3 gives id 148 + 8 + 1 + 3 = 160. SetAreaColour reverses
        // this.
        const UINT id = kFirstAreaId + kAreaStride * static_cast<UINT>(area - 1) + 1 +
                        static_cast<UINT>(AreaColour(record, area));
        if (auto* button = controls_.Get<LumoUI::CColorButton>(id)) {
            button->SetControlCheck(1);
        }
    }
}

// ShowMode runs first. If it showed nothing, currentMode_ stays 0 and nothing is sent.
void LightPage::SelectMode() {
    ShowMode();
    if (currentMode_ == 0) {
        return;
    }
    const int features = configFunc_;
    if ((features & CFG_MUSIC) != 0) {
        // Nothing goes to the keyboard: the first family is streamed to, the second gets the
        // music level with the settings of its controls.
        if (Family() == LightFamily::Second) {
            // These are the level mode list, gain slider and poll list. Replaying their clicks
            // applies the settings the controls hold now.
            for (const UINT id : {135u, 137u, 139u}) {
                OnMusicMessage(id, MN_CLICKED, 0);
            }
        }
        return;
    }
    if ((features & CFG_SCREEN) != 0) {
        return;
    }
    // The first family's next write sends the mode.
    window_->ParameterWriteFlag() = false;
    window_->QueueCommand(CMD_WRITE_LIGHT);
    window_->ShowWaitDialog();
}

// `released` is true on the slider's click notice, which adds the wait dialog to the write.
void LightPage::SetBrightness(int position, bool released) {
    if (ChangeRecord([&](LightModeRecord& record) { record.brightness = position; })) {
        QueueLightWrite(released);
    }
}

void LightPage::SetSpeed(int position, bool released) {
    // Positions above 15 are clamped, so 20 stores 15. The record's bits above the low four are
    // kept.
    const int speed = std::clamp(position, 0, 0x0F);
    if (ChangeRecord(
            [&](LightModeRecord& record) { record.speed = (record.speed & ~0x0F) | speed; })) {
        if (LumoUI::KeyboardCtrl* picture = Picture()) {
            picture->SetLightSpeed(speed);
        }
        QueueLightWrite(released);
    }
}

void LightPage::SetDirection(UINT buttonId) {
    // Ids 79 and 81 are the first buttons of their pairs. StoredDirection turns the button into
    // the family's stored value.
    const bool firstButton = buttonId == 79 || buttonId == 81;
    const int direction = StoredDirection(firstButton, Family());
    if (ChangeRecord([&](LightModeRecord& record) { record.direction = direction; })) {
        QueueLightWrite(true);
    }
}

void LightPage::SetColourIndex(int index) {
    if (ChangeRecord([&](LightModeRecord& record) { record.colorindex = index; })) {
        QueueLightWrite(true);
    }
}

// When the box is unchecked by hand, the colour first returns to red through ShowRgb and
// PickColour. PickColour then finds the box already unchecked and does not call back here.
void LightPage::SetColourful(bool checked, bool keepColour) {
    if (!checked && !keepColour) {
        // Leaving the keyboard's colour cycle starts from red.
        constexpr COLORREF kRed = 0x0000FF;
        ShowRgb(kRed);
        PickColour(kRed);
    }
    LightModeRecord stored;
    if (!ChangeRecord([&](LightModeRecord& record) {
            record.colorful = checked ? 1 : 0;
            // The updated record is kept so the preview below uses the stored colour value.
            stored = record;
        })) {
        return;
    }
    // A per-key mode shows its own key colours, so there is no single-colour preview.
    if ((configFunc_ & CFG_PERKEY) == 0) {
        if (LumoUI::KeyboardCtrl* picture = Picture()) {
            picture->SetLightModeColor(checked ? 1 : 0, static_cast<COLORREF>(stored.color_value));
        }
    }
    window_->QueueCommandUnlessWaiting(CMD_WRITE_LIGHT);
}

void LightPage::SetAreaColour(UINT buttonId) {
    // This reverses ShowAreas: id 160 gives area (12 / 8) + 1 = 2 and colour (12 % 8) - 1 = 3.
    const int area = static_cast<int>((buttonId - kFirstAreaId) / kAreaStride) + 1;
    const int colour = static_cast<int>((buttonId - kFirstAreaId) % kAreaStride) - 1;
    // The global ::SetAreaColour changes the record; this member only works out its arguments.
    if (ChangeRecord([&](LightModeRecord& record) { ::SetAreaColour(record, area, colour); })) {
        window_->QueueCommandUnlessWaiting(CMD_WRITE_LIGHT);
    }
}
