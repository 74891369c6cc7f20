// The music visualizer's stored layer.
#include "lighting/music_layer.h"

#include <gtest/gtest.h>

#include "lumoui/base/cstring.h"
#include "support/temp_folder.h"

namespace {

// Each test gets its own empty database in a new temporary folder, so the first layer created has
// id 1.
class MusicLayerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(database_.OpenForDevice(Utf8ToWide(folder_.Path() + "/"), L"layer"));
    }

    TempFolder folder_;
    DeviceDatabase database_;
};

// Passing true gives the new layer foreground 17 and amplitude 300. The next test passes false and
// gets foreground 1.
TEST_F(MusicLayerTest, CreatedOnFirstLoadWithTheKeyboardsForeground) {
    MusicLayerRecord layer;
    ASSERT_TRUE(LoadMusicLayer(database_, L"Layer", true, layer));
    EXPECT_EQ(layer.layer_id, 1);
    EXPECT_EQ(layer.name, L"Layer");
    EXPECT_EQ(layer.foremode, 17);
    EXPECT_EQ(layer.fore_amplitude, 300);
    EXPECT_EQ(layer.backmode, 0);
    EXPECT_EQ(layer.backb_right, 100);
    // A second load finds it and makes no other.
    MusicLayerRecord again;
    // The name and flag matter only on creation. A later load returns the stored layer unchanged
    // and adds no second one.
    ASSERT_TRUE(LoadMusicLayer(database_, L"Other", false, again));
    EXPECT_EQ(again, layer);
    EXPECT_EQ(database_.CountMusicLayers(), 1);

    // foremode, backmode, backb_right and fore_amplitude become foreground, background,
    // backgroundBrightness and a float amplitude.
    const VisualizerSettings settings = ApplyMusicLayer(VisualizerSettings{}, layer);
    EXPECT_EQ(settings.foreground, 17);
    EXPECT_EQ(settings.background, 0);
    EXPECT_EQ(settings.backgroundBrightness, 100);
    EXPECT_FLOAT_EQ(settings.tuning.amplitude, 300.0f);
}

TEST_F(MusicLayerTest, ControlChangesAreStored) {
    MusicLayerRecord layer;
    // Without a layer nothing is written.
    EXPECT_FALSE(StoreMusicLayerField(database_, MusicLayerField::Foreground, 9));
    ASSERT_TRUE(LoadMusicLayer(database_, L"Layer", false, layer));
    EXPECT_EQ(layer.foremode, 1);
    // Sensitivity is stored as amplitude: 60 is written as fore_amplitude 300, and
    // SensitivityOfAmplitude maps it back to 60.
    EXPECT_TRUE(StoreMusicLayerField(database_, MusicLayerField::Sensitivity, 60));
    EXPECT_TRUE(StoreMusicLayerField(database_, MusicLayerField::Foreground, 13));
    EXPECT_TRUE(StoreMusicLayerField(database_, MusicLayerField::Background, 7));
    EXPECT_TRUE(StoreMusicLayerField(database_, MusicLayerField::BackgroundBrightness, 40));
    ASSERT_TRUE(LoadMusicLayer(database_, L"Layer", false, layer));
    EXPECT_EQ(layer.fore_amplitude, 300);
    EXPECT_EQ(SensitivityOfAmplitude(layer.fore_amplitude), 60);
    EXPECT_EQ(layer.foremode, 13);
    EXPECT_EQ(layer.backmode, 7);
    EXPECT_EQ(layer.backb_right, 40);
}

}  // namespace
