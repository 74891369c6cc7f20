// The light page's music controls: the visualizer's patterns, sensitivity and background
// brightness (stored in the music layer), and the second family's music level settings.
#include <iterator>
#include <string>

#include "app/keyboard_dlg.h"
#include "lighting/music_layer.h"
#include "lumoui/controls/m_combo_box.h"
#include "lumoui/controls/m_slider.h"
#include "pages/light_page.h"

namespace {

// (item data, language text) of the lists.
struct ListItem {
    // The value carried as the combo item's data.
    long data;
    // The language text id of the item's label.
    int text;
};
constexpr ListItem kForegrounds[] = {{9, 106}, {13, 107}, {14, 108}, {17, 109}, {19, 110}, {1, 111},
                                     {2, 112}, {3, 113},  {4, 114},  {5, 115},  {7, 118}};
// Unlike the foreground list, the background list begins with an entry for data 0.
constexpr ListItem kBackgrounds[] = {{0, 117},  {1, 111},  {2, 112},  {3, 113},
                                     {4, 114},  {7, 118},  {5, 115},  {9, 106},
                                     {13, 107}, {14, 108}, {17, 109}, {19, 110}};
constexpr ListItem kLevelModes[] = {{1, 120}, {2, 121}};
// Poll intervals in milliseconds, listed as labels such as "33ms" with the interval as item data.
constexpr int kPollIntervals[] = {33, 66, 99};

constexpr UINT kForegroundListId = 127;
constexpr UINT kSensitivityId = 129;
constexpr UINT kBackgroundListId = 131;
constexpr UINT kBackgroundBrightnessId = 133;
constexpr UINT kLevelModeListId = 135;
constexpr UINT kGainId = 137;
constexpr UINT kPollListId = 139;
constexpr UINT kFirstMusicColourId = 141;
constexpr int kMusicColours = 7;
constexpr int kLayerName = 101;
constexpr int kStartSensitivity = 60;
constexpr int kStartBackgroundBrightness = 100;
// A gain slider position is divided by this, so position 75 gives a gain of 1.5.
constexpr double kGainScale = 50.0;

// Rebuilds the list from a table, with labels from the language texts. It keeps the selected
// index, and no selection (-1) becomes 0.
template <size_t N>
void Fill(LumoUI::MComboBox* list, const ListItem (&items)[N]) {
    if (list == nullptr) {
        return;
    }
    const int selected = std::max(list->GetCurSel(), 0);
    list->DelAllItems();
    for (const ListItem& item : items) {
        list->AddItem(LanguageTexts::Instance().GetText(item.text).c_str(), item.data);
    }
    list->SetCurSel(selected);
}

}  // namespace

void LightPage::FillMusicLists() {
    Fill(controls_.Get<LumoUI::MComboBox>(kForegroundListId), kForegrounds);
    Fill(controls_.Get<LumoUI::MComboBox>(kBackgroundListId), kBackgrounds);
    Fill(controls_.Get<LumoUI::MComboBox>(kLevelModeListId), kLevelModes);
    // The text lists are rebuilt on each call; the poll list is filled only while it is empty.
    if (auto* polls = controls_.Get<LumoUI::MComboBox>(kPollListId);
        polls != nullptr && polls->GetCount() == 0) {
        for (const int interval : kPollIntervals) {
            polls->AddItem((std::to_wstring(interval) + L"ms").c_str(), interval);
        }
        polls->SetCurSel(0);
    }
}

// Resets the visualizer controls to their starting values, then loads the layer named by language
// text kLayerName for the model's rgb setting. If no layer loads, the controls keep the starting
// values and the visualizer is left unchanged.
void LightPage::LoadMusicLayer() {
    if (window_ == nullptr) {
        return;
    }
    auto* foreground = controls_.Get<LumoUI::MComboBox>(kForegroundListId);
    auto* sensitivity = controls_.Get<LumoUI::MSlider>(kSensitivityId);
    auto* background = controls_.Get<LumoUI::MComboBox>(kBackgroundListId);
    auto* brightness = controls_.Get<LumoUI::MSlider>(kBackgroundBrightnessId);
    for (auto* list : {foreground, background}) {
        if (list != nullptr) {
            list->SetCurSel(0);
        }
    }
    if (sensitivity != nullptr) {
        sensitivity->SetProgress(kStartSensitivity);
    }
    if (brightness != nullptr) {
        brightness->SetProgress(kStartBackgroundBrightness);
    }
    MusicLayerRecord layer;
    if (!::LoadMusicLayer(window_->Database(), LanguageTexts::Instance().GetText(kLayerName),
                          window_->Layouts().Model()->light.rgb, layer)) {
        return;
    }
    if (foreground != nullptr) {
        foreground->SelectData(layer.foremode);
    }
    if (sensitivity != nullptr) {
        // The stored amplitude is converted back to a slider position; the sensitivity handler
        // does the reverse with AmplitudeOfSensitivity.
        sensitivity->SetProgress(SensitivityOfAmplitude(layer.fore_amplitude));
    }
    if (background != nullptr) {
        background->SelectData(layer.backmode);
    }
    if (brightness != nullptr) {
        brightness->SetProgress(layer.backb_right);
    }
    if (LightingEngines* lighting = window_->Lighting()) {
        Visualizer& visualizer = lighting->GetVisualizer();
        visualizer.SetSettings(ApplyMusicLayer(visualizer.Settings(), layer));
    }
}

// Returns false for ids outside the music controls and true otherwise, acting only on the click
// notice. The item data or slider position is read from whichever control type the id has.
bool LightPage::OnMusicMessage(UINT id, UINT code, UINT wparam) {
    (void)wparam;
    const bool list = id == kForegroundListId || id == kBackgroundListId ||
                      id == kLevelModeListId || id == kPollListId;
    const bool slider = id == kSensitivityId || id == kBackgroundBrightnessId || id == kGainId;
    const bool colour = id >= kFirstMusicColourId && id < kFirstMusicColourId + kMusicColours;
    if (!list && !slider && !colour) {
        return false;
    }
    if (code != MN_CLICKED) {
        return true;
    }
    long data = 0;
    if (auto* combo = controls_.Get<LumoUI::MComboBox>(id)) {
        data = combo->GetCurData();
    }
    int position = 0;
    if (auto* bar = controls_.Get<LumoUI::MSlider>(id)) {
        position = bar->GetProgress();
    }
    LightingEngines* lighting = window_->Lighting();
    DeviceDatabase& database = window_->Database();
    // The visualizer takes its settings whole; a running frame keeps the ones it began with.
    const auto changeVisualizer = [&](auto change) {
        if (lighting != nullptr) {
            VisualizerSettings settings = lighting->GetVisualizer().Settings();
            change(settings);
            lighting->GetVisualizer().SetSettings(settings);
        }
    };
    switch (id) {
        case kForegroundListId:
            changeVisualizer([&](VisualizerSettings& s) { s.foreground = static_cast<int>(data); });
            // The visualizer is changed first, then the field is stored in the music layer; the
            // level settings below are not stored.
            StoreMusicLayerField(database, MusicLayerField::Foreground, static_cast<int>(data));
            break;
        case kSensitivityId:
            changeVisualizer([&](VisualizerSettings& s) {
                s.tuning.amplitude = static_cast<float>(AmplitudeOfSensitivity(position));
            });
            StoreMusicLayerField(database, MusicLayerField::Sensitivity, position);
            break;
        case kBackgroundListId:
            changeVisualizer([&](VisualizerSettings& s) { s.background = static_cast<int>(data); });
            StoreMusicLayerField(database, MusicLayerField::Background, static_cast<int>(data));
            break;
        case kBackgroundBrightnessId:
            changeVisualizer([&](VisualizerSettings& s) { s.backgroundBrightness = position; });
            StoreMusicLayerField(database, MusicLayerField::BackgroundBrightness, position);
            break;
        case kLevelModeListId:
            // An item data of 0 is ignored.
            if (lighting != nullptr && data != 0) {
                lighting->GetMusicLevel().SetMode(static_cast<int>(data));
            }
            break;
        case kGainId:
            if (lighting != nullptr) {
                lighting->GetMusicLevel().SetGain(position / kGainScale);
            }
            break;
        case kPollListId:
            if (lighting != nullptr && data != 0) {
                lighting->GetMusicLevel().SetPollInterval(static_cast<int>(data));
            }
            break;
        default:
            // Only the seven colour ids reach here, since the checks above let through just lists,
            // sliders and colours. Their offset gives index 0 to 6.
            if (lighting != nullptr) {
                lighting->GetMusicLevel().SetColourIndex(
                    static_cast<int>(id - kFirstMusicColourId));
            }
            break;
    }
    return true;
}
