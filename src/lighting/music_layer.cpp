/*
 * Reads the music layer's settings from the device database, creating one on first use, copies
 * them into visualizer settings, and writes single control changes back. Loading goes through the
 * selected layer, while StoreMusicLayerField always reads and updates layer 1.
 */
#include "lighting/music_layer.h"

namespace {

constexpr int kLayerId = 1;
constexpr int kRgbForeground = 17;
constexpr int kPlainForeground = 1;

}  // namespace

bool LoadMusicLayer(DeviceDatabase& database, const CString& name, bool rgbKeyboard,
                    MusicLayerRecord& layer) {
    // Only an empty table gets a layer, so repeated loads never add a second one.
    if (database.CountMusicLayers() == 0) {
        database.InsertMusicLayer(name, rgbKeyboard ? kRgbForeground : kPlainForeground);
        database.SelectMusicLayer();
    }
    const int selected = database.GetSelectedMusicLayer();
    // A selected id of 0 means nothing could be selected; GetMusicLayer is then not called.
    return selected != 0 && database.GetMusicLayer(selected, layer);
}

VisualizerSettings ApplyMusicLayer(VisualizerSettings settings, const MusicLayerRecord& layer) {
    settings.tuning.amplitude = static_cast<float>(layer.fore_amplitude);
    settings.foreground = layer.foremode;
    settings.background = layer.backmode;
    settings.backgroundBrightness = layer.backb_right;
    return settings;
}

bool StoreMusicLayerField(DeviceDatabase& database, MusicLayerField field, int value) {
    MusicLayerRecord layer;
    if (!database.GetMusicLayer(kLayerId, layer)) {
        return false;
    }
    switch (field) {
        case MusicLayerField::Foreground:
            layer.foremode = value;
            break;
        case MusicLayerField::Sensitivity:
            // Slider position 20 is stored as amplitude 100.
            layer.fore_amplitude = AmplitudeOfSensitivity(value);
            break;
        case MusicLayerField::Background:
            layer.backmode = value;
            break;
        case MusicLayerField::BackgroundBrightness:
            layer.backb_right = value;
            break;
    }
    return database.UpdateMusicLayer(layer);
}
