// The light mode rules: a new profile's rows, the wireless list, the mode a profile shows, the
// direction buttons, the six colour areas and typed colour channels.
#include <gtest/gtest.h>

#include <vector>

#include "lighting/light_mode_rules.h"
#include "support/temp_folder.h"

namespace {

// Four modes, each written as {name, mode, config function}: the entry {403, 3, 55} becomes the
// row with name L"403", mode 3 and config_func 55. The default mode 3 is the second entry, so it
// is the mode that becomes active once rows are made.
LightSettings K102Light() {
    LightSettings settings;
    settings.rgb = true;
    settings.defaultMode = 3;
    settings.defaultBrightness = 4;
    settings.defaultSpeed = 3;
    settings.modes = {{401, 1, 49}, {403, 3, 55}, {409, 8, 257}, {410, 9, 512}};
    return settings;
}

// Type numbers 102 to 199 belong to the first family and 200 to 299 to the second. Anything else,
// 0 included, has none. Each family edge is checked on both sides: 199 against 200 and 299 against
// 300.
TEST(LightModeRules, TheFamilyFollowsTheCatalogueRuleWith200InTheSecond) {
    EXPECT_EQ(LightFamilyOf(102), LightFamily::First);
    EXPECT_EQ(LightFamilyOf(199), LightFamily::First);
    EXPECT_EQ(LightFamilyOf(200), LightFamily::Second);
    EXPECT_EQ(LightFamilyOf(299), LightFamily::Second);
    EXPECT_EQ(LightFamilyOf(300), LightFamily::None);
    EXPECT_EQ(LightFamilyOf(0), LightFamily::None);
}

// A fresh database in a temporary folder. CreateLightModes returns true only when the profile has
// no rows yet, so a second call for the same profile returns false and adds nothing.
TEST(LightModeRules, AProfileWithoutRowsGetsOneRowPerModeWithTheDefaultActive) {
    TempFolder folder;
    DeviceDatabase database;
    ASSERT_TRUE(database.OpenForDevice(Utf8ToWide(folder.Path() + "/"), L"rules"));
    // Both profiles get the same settings. The rows differ only in the stored direction, which is
    // 0 for the first family and 2 for the second.
    for (const auto& [profile, family] :
         {std::pair{1, LightFamily::First}, std::pair{2, LightFamily::Second}}) {
        SCOPED_TRACE(profile);
        EXPECT_TRUE(CreateLightModes(database, profile, K102Light(), family));
        EXPECT_FALSE(CreateLightModes(database, profile, K102Light(), family)) << "only once";
        std::vector<LightModeRecord> rows;
        // ListLightModes returns the row count: four here, one for each entry in settings.modes.
        ASSERT_EQ(database.ListLightModes(profile, rows), 4);
        EXPECT_EQ(rows[1].mode, 3);
        EXPECT_EQ(rows[1].name, L"403");
        EXPECT_EQ(rows[1].config_func, 55);
        EXPECT_EQ(rows[1].brightness, 4);
        EXPECT_EQ(rows[1].speed, 3);
        EXPECT_EQ(rows[1].direction, family == LightFamily::Second ? 2 : 0);
        // Every new row starts with colorful 1 and colour 0x0000FF, whatever the family.
        EXPECT_EQ(rows[1].colorful, 1);
        EXPECT_EQ(rows[1].color_value, 0x0000FF);
        // The active mode comes from settings.defaultMode (3), not from the first row.
        EXPECT_EQ(database.GetActiveLightMode(profile), 3);
    }
    // The active mode is one for the whole table: the first profile lost it.
    EXPECT_EQ(database.GetActiveLightMode(1), 0);
}

// Config function 0x200 is listed only on link 0. 0x201, with one more bit set, is still listed on
// link 1, and 0x400 on link 2.
TEST(LightModeRules, WirelessLinksLeaveOutMusicOnlyModes) {
    EXPECT_TRUE(ListsLightMode(0x200, 0));
    EXPECT_FALSE(ListsLightMode(0x200, 1));
    EXPECT_FALSE(ListsLightMode(0x200, 2));
    EXPECT_TRUE(ListsLightMode(0x201, 1));
    EXPECT_TRUE(ListsLightMode(0x400, 2));
}

// Arguments are the listed modes, the active mode, then the default. The active mode wins if
// listed, then the default, then the first listed mode, and an empty list gives 0. For example,
// active 9 is not in {1, 3, 8}, so the default 3 is chosen. Active 0 with default 5 falls through
// to 1.
TEST(LightModeRules, AProfileShowsItsActiveModeElseTheDefaultElseTheFirst) {
    const std::vector<int> listed{1, 3, 8};
    EXPECT_EQ(ModeToSelect(listed, 8, 3), 8);
    EXPECT_EQ(ModeToSelect(listed, 0, 3), 3);
    EXPECT_EQ(ModeToSelect(listed, 9, 3), 3) << "an active mode that is not listed";
    EXPECT_EQ(ModeToSelect(listed, 0, 5), 1);
    EXPECT_EQ(ModeToSelect({}, 3, 3), 0);
}

// The first family stores the first button as 0 and the other as 1, and the second family stores
// them one higher, as 1 and 2. FirstDirectionChecked undoes this per family, so the round trip
// always returns the button.
TEST(LightModeRules, DirectionsAreStoredAndShownAlikeForBothPairs) {
    EXPECT_EQ(StoredDirection(true, LightFamily::First), 0);
    EXPECT_EQ(StoredDirection(false, LightFamily::First), 1);
    EXPECT_EQ(StoredDirection(true, LightFamily::Second), 1);
    EXPECT_EQ(StoredDirection(false, LightFamily::Second), 2);
    for (const LightFamily family : {LightFamily::First, LightFamily::Second}) {
        for (const bool first : {true, false}) {
            EXPECT_EQ(FirstDirectionChecked(StoredDirection(first, family), family), first);
        }
    }
}

// The six area colours are packed as nibbles into three fields that also carry other data, so each
// write must touch only its own four bits.
TEST(LightModeRules, EverySixAreasColourKeepsItsOwnNibble) {
    LightModeRecord record;
    record.speed = 3;
    record.direction = 0;
    record.colorindex = 0;
    const int colours[kColourAreas] = {6, 1, 2, 3, 4, 5};
    for (int area = 1; area <= kColourAreas; ++area) {
        SetAreaColour(record, area, colours[area - 1]);
    }
    for (int area = 1; area <= kColourAreas; ++area) {
        EXPECT_EQ(AreaColour(record, area), colours[area - 1]) << "area " << area;
    }
    EXPECT_EQ(record.speed & 0x0F, 3) << "the speed step stays";
    // Worked from colours {6, 1, 2, 3, 4, 5}. speed 0x563 holds the speed step 3 in bits 0 to 3,
    // area 1 (6) in bits 4 to 7 and area 6 (5) in bits 8 to 11. direction 0x21 holds area 2 then
    // area 3, and colorindex 0x43 holds area 4 then area 5.
    EXPECT_EQ(record.speed, 0x563);
    EXPECT_EQ(record.direction, 0x21);
    EXPECT_EQ(record.colorindex, 0x43);
    // Changing one area leaves the others.
    SetAreaColour(record, 6, 0);
    EXPECT_EQ(AreaColour(record, 1), 6);
    EXPECT_EQ(AreaColour(record, 6), 0);
    // Area 7 is out of range and changes nothing. The 0x063 is only area 6 cleared by the line
    // before.
    SetAreaColour(record, 7, 2);
    EXPECT_EQ(record.speed, 0x063);
}

// Surrounding spaces are accepted. Values above 255 are clamped, even one too large for a 32-bit
// int. Empty text, a minus sign or a trailing non-digit gives no value.
TEST(LightModeRules, TypedChannelsAreClampedAndNonNumbersRefused) {
    const struct {
        const wchar_t* text;
        std::optional<int> value;
    } cases[] = {{L"0", 0},
                 {L"255", 255},
                 {L"300", 255},
                 {L" 17 ", 17},
                 {L"99999999999", 255},
                 {L"", std::nullopt},
                 {L"-5", std::nullopt},
                 {L"1a", std::nullopt}};
    // On failure the text is printed in UTF-8 to name the case.
    for (const auto& each : cases) {
        EXPECT_EQ(ColourChannelOf(each.text), each.value) << WideToUtf8(each.text);
    }
}

}  // namespace
