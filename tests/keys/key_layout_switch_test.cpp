// Switching the program to a keyboard type: layout, database and keyboard pictures change
// together, or not at all.
#include "keys/key_layout_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/catalogue/catalogue_reader.h"
#include "device/catalogue/match_entry_collector.h"
#include "storage/database_files.h"
#include "support/temp_folder.h"

namespace {

// A keyboard picture that writes down what it was told.
class RecordingPicture : public KeyboardPictureTarget {
public:
    void ClearItem() override { calls.push_back("clear"); }
    // Records left, top, right and bottom, so a test sees the frame the switch computed.
    void SetRect(const CRect& r) override {
        calls.push_back("rect " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                        std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    void SetKeyboardImage(const CString& path) override {
        calls.push_back("image " + WideToUtf8(path));
    }
    void SetWidthAndHeight(int width, int height) override {
        calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void AddKeyItem(const CString& name, const CString& description, int keyCode, const CRect& rect,
                    const CString& icon) override {
        // Only rect.right is recorded for a key. For Esc, rect 1#2#30#40 gives 1 + 30 = 31, which
        // shows that the layout's third number is a width.
        calls.push_back("key " + WideToUtf8(name) + " " + WideToUtf8(description) + " " +
                        std::to_string(keyCode) + " " + std::to_string(rect.right) + " " +
                        WideToUtf8(icon));
    }

    // Every call in order, compared whole by the tests.
    std::vector<std::string> calls;
};

// deviceInfo carries the layout name, which the switch finds as layouts/<name>.xml under the
// program folder, as the fixture's files show.
CatalogueRecord Keyboard(const wchar_t* name, int deviceType, const wchar_t* layout) {
    CatalogueRecord record;
    record.name = name;
    record.deviceType = deviceType;
    record.deviceInfo = layout;
    return record;
}

// The expected database file for a keyboard name under the data folder, built with the same
// DeviceDatabase::FilePath.
std::string DatabaseFile(const TempFolder& data, const char* keyboard) {
    return WideToUtf8(
        DeviceDatabase::FilePath(Utf8ToWide(data.Path() + "/"), Utf8ToWide(keyboard)));
}

// Fills every part the model reads: the menu (mask 0x43), sleep time, firmware, light, and a
// keyboard frame with two keys, one of them without an icon.
const char* const kFullLayout = R"(<device.info>
  <menu macro="1" light_mode="0"/>
  <function sleep_time="1"/>
  <firmware version="1.2" file="update.exe" url="https://example/fw.zip"/>
  <light rgb_keyboard="1" default_mode="2" default_brightness="3" default_speed="1"
         brightness_max="4" speed_max="5"><info name="401" mode="2" attribute="65"/></light>
  <Keyboard xpos="10" ypos="20" width="300" height="100" image="full.png" row_count="2" col_count="3">
    <KeyItems>
      <key code="0x29" name="Esc" desc="Escape" key_index="0" row_col="0#0" rect="1#2#30#40" icon="esc.png"/>
      <key code="0x04" name="A" desc="Letter A" key_index="7" row_col="1#2" rect="40#2#30#40"/>
    </KeyItems>
  </Keyboard>
</device.info>)";

// Keys alone: every other part of the model is kept from before, the firmware dropped.
const char* const kKeysOnlyLayout = R"(<device.info><Keyboard><KeyItems>
  <key code="0x05" name="B" key_index="3" row_col="0#1" rect="0#0#10#10"/>
</KeyItems></Keyboard></device.info>)";

class KeyLayoutSwitchTest : public testing::Test {
protected:
    // Four layout files and five keyboards. Broken is not well formed, keyless has no key, and
    // missing has no file at all.
    KeyLayoutSwitchTest() {
        program_.WriteFile("layouts/full.xml", kFullLayout);
        program_.WriteFile("layouts/keys_only.xml", kKeysOnlyLayout);
        program_.WriteFile("layouts/broken.xml", "<device.info><Keyboard>");
        program_.WriteFile("layouts/keyless.xml", "<device.info><menu macro=\"0\"/></device.info>");
        catalogue_.keyboards = {
            Keyboard(L"Full", 201, L"full"), Keyboard(L"Keys", 202, L"keys_only"),
            Keyboard(L"Broken", 203, L"broken"), Keyboard(L"Keyless", 204, L"keyless"),
            Keyboard(L"Missing", 205, L"missing")};
    }

    KeyLayoutSwitch MakeSwitch() {
        // Layouts come from the program folder and databases go to the data folder, both passed
        // with a trailing separator.
        return KeyLayoutSwitch(catalogue_, database_, Utf8ToWide(program_.Path() + "/"),
                               Utf8ToWide(data_.Path() + "/"));
    }

    TempFolder program_;
    TempFolder data_;
    DeviceCatalogue catalogue_;
    // Tests read database_.Path() and IsOpened() after a switch to see which file it left open.
    DeviceDatabase database_;
};

TEST_F(KeyLayoutSwitchTest, LoadFillsModelPicturesOfShownPagesAndTellsSubscribersOnce) {
    KeyLayoutSwitch layouts = MakeSwitch();
    RecordingPicture keyPicture;
    RecordingPicture lightPicture;
    RecordingPicture tab7Picture;
    // Pictures register per page bit, and only those whose bit is in the loaded mask get filled.
    layouts.SetKeyboardPicture(kKeyPageBit, &keyPicture);
    layouts.SetKeyboardPicture(kLightPageBit, &lightPicture);
    layouts.SetKeyboardPicture(kTabItem7PageBit, &tab7Picture);
    std::vector<int> told;
    // Records the mask of each model announced, so a single entry proves one notice per load.
    const auto subscription = layouts.SubscribeLayoutLoaded(
        [&](const KeyModel& model) { told.push_back(model.pageMask); });

    ASSERT_TRUE(layouts.LoadLayoutForType(201));
    const auto model = layouts.Model();
    EXPECT_EQ(model->deviceType, 201);
    EXPECT_EQ(model->keyboardName, L"Full");
    // 0x43 comes from macro="1" and light_mode="0" in kFullLayout.
    EXPECT_EQ(model->pageMask, 0x43);
    EXPECT_TRUE(model->sleepTime);
    EXPECT_TRUE(model->firmware.Offered());
    EXPECT_EQ(model->firmware.url, L"https://example/fw.zip");
    EXPECT_EQ(model->light.speedMax, 5);
    // Position comes from key_index (7 for 0x04) and the grid cell from row_col 1#2.
    EXPECT_EQ(model->positions.PositionOf(0x04), 7);
    EXPECT_EQ(model->grid.Cell(1, 2), 0x04);
    EXPECT_EQ(told, std::vector<int>{0x43});
    EXPECT_EQ(database_.Path(), DatabaseFile(data_, "Full"));

    // Expected order: clear, then the frame from xpos, ypos, width and height (10+300, 20+100),
    // the image under keyboard/, the size, and each key in file order. A has no icon, so its entry
    // ends in a space.
    const std::vector<std::string> filled = {
        "clear",        "rect 10,20,310,120",           "image keyboard/full.png",
        "size 300x100", "key Esc Escape 41 31 esc.png", "key A Letter A 4 70 "};
    EXPECT_EQ(keyPicture.calls, filled);
    EXPECT_EQ(tab7Picture.calls, filled);
    // The light page is not in the mask: its picture keeps what it showed.
    EXPECT_TRUE(lightPicture.calls.empty());
}

TEST_F(KeyLayoutSwitchTest, LayoutThatFailsLeavesModelDatabaseAndPicturesAsTheyWere) {
    KeyLayoutSwitch layouts = MakeSwitch();
    ASSERT_TRUE(layouts.LoadLayoutForType(201));
    // before holds the model published by the first load, and equality below means no new model
    // replaced it.
    const auto before = layouts.Model();
    RecordingPicture picture;
    layouts.SetKeyboardPicture(kKeyPageBit, &picture);
    int told = 0;
    const auto subscription = layouts.SubscribeLayoutLoaded([&](const KeyModel&) { ++told; });

    // Not well formed, no key, no file, no keyboard of that type in the catalogue.
    for (const int deviceType : {203, 204, 205, 999}) {
        // Each failure must leave Full's database open: the current database stays in place until
        // a new layout proves sound.
        EXPECT_FALSE(layouts.LoadLayoutForType(deviceType)) << deviceType;
        EXPECT_EQ(layouts.Model(), before);
        EXPECT_EQ(database_.Path(), DatabaseFile(data_, "Full"));
        EXPECT_TRUE(database_.IsOpened());
    }
    // None of the four failures touched the picture or notified subscribers.
    EXPECT_TRUE(picture.calls.empty());
    EXPECT_EQ(told, 0);
}

TEST_F(KeyLayoutSwitchTest, PartsALayoutLacksAreKeptButNeverAnotherKeyboardsFirmware) {
    KeyLayoutSwitch layouts = MakeSwitch();
    ASSERT_TRUE(layouts.LoadLayoutForType(201));
    const auto full = layouts.Model();
    ASSERT_TRUE(layouts.LoadLayoutForType(202));
    const auto model = layouts.Model();

    EXPECT_EQ(model->deviceType, 202);
    // keys_only has no menu, function or light, so the page mask, sleep time and light carry over
    // from Full.
    EXPECT_EQ(model->pageMask, full->pageMask);
    EXPECT_EQ(model->sleepTime, full->sleepTime);
    EXPECT_EQ(model->light, full->light);
    // Firmware does not carry over: it is reset to an empty FirmwareOffer.
    EXPECT_FALSE(model->firmware.Offered());
    EXPECT_EQ(model->firmware, FirmwareOffer());
    // Keys, maps and grid are the new layout's alone.
    EXPECT_FALSE(model->positions.Contains(0x04));
    EXPECT_EQ(model->positions.PositionOf(0x05), 3);
    EXPECT_EQ(model->grid.Cell(1, 2), KeyGrid::kNoKey);
    EXPECT_EQ(model->grid.Cell(0, 1), 0x05);
    // The model a reader took before stays as it was.
    EXPECT_EQ(full->keys.size(), 2u);
}

// The shipped catalogue: each keyboard, of either report family, gets its own layout and its
// own database.
TEST(ShippedKeyLayoutSwitchTest, DeviceTypeFollowsTheKeyboard) {
    DeviceCatalogue catalogue;
    MatchEntryCollector entries;
    // Reads the shipped config from the build output; entries is filled but not checked here.
    ASSERT_TRUE(LoadCatalogue(Utf8ToWide(BRIMLOW_OUT_DIR "/config.xml"), catalogue, entries));
    TempFolder data;
    DeviceDatabase database;
    KeyLayoutSwitch layouts(catalogue, database, Utf8ToWide(BRIMLOW_OUT_DIR "/"),
                            Utf8ToWide(data.Path() + "/"));

    // Even before any load, the model has the default device type and no keys.
    EXPECT_EQ(layouts.Model()->deviceType, kDefaultDeviceType);
    EXPECT_TRUE(layouts.Model()->keys.empty());
    ASSERT_TRUE(layouts.LoadLayoutForType(kDefaultDeviceType));
    EXPECT_EQ(layouts.Model()->keyboardName, L"Brimlow K201");
    EXPECT_EQ(layouts.Model()->keys.size(), 104u);
    // Stores one profile in K201's database to check that the switch keeps the two databases
    // apart.
    EXPECT_GT(database.InsertProfile({.name = L"Profile 1"}), 0);

    ASSERT_TRUE(layouts.LoadLayoutForType(102));
    EXPECT_EQ(layouts.Model()->deviceType, 102);
    EXPECT_EQ(layouts.Model()->layoutName, L"brimlow_k102");
    EXPECT_EQ(layouts.Model()->keys.size(), 87u);
    EXPECT_EQ(database.Path(), DatabaseFile(data, "Brimlow K102"));
    std::vector<ProfileRecord> profiles;
    // K102's fresh database lists no profiles, while K201's file still holds its one row.
    EXPECT_EQ(database.ListProfiles(profiles), 0);
    EXPECT_EQ(CountRows(DatabaseFile(data, "Brimlow K201"), "t_profile_data"), 1);
}

}  // namespace
