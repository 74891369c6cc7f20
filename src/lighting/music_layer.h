// The music visualizer's stored settings: one layer (profile 1, layer 1) shared by all
// profiles, created on first use, with the foreground and background patterns, the
// sensitivity (5 x the slider position) and the background brightness.
#pragma once

#include "lighting/visualizer.h"
#include "lumoui/base/cstring.h"
#include "storage/device_database.h"
#include "storage/light_records.h"

// The sensitivity slider's position and the stored amplitude.
constexpr int AmplitudeOfSensitivity(int position) {
    return position * 5;
}
constexpr int SensitivityOfAmplitude(int amplitude) {
    return amplitude / 5;
}

// The selected layer, after creating it when the table has none: named `name`, foreground 17
// on keyboards with RGB lighting, else 1. False when no layer could be read.
bool LoadMusicLayer(DeviceDatabase& database, const CString& name, bool rgbKeyboard,
                    MusicLayerRecord& layer);

// `settings` with the layer's amplitude, patterns and background brightness.
VisualizerSettings ApplyMusicLayer(VisualizerSettings settings, const MusicLayerRecord& layer);

enum class MusicLayerField { Foreground, Sensitivity, Background, BackgroundBrightness };

// One control's change written to the layer: read, changed, written back. The sensitivity is
// given as the slider position. False when the layer is missing or the write fails.
bool StoreMusicLayerField(DeviceDatabase& database, MusicLayerField field, int value);
