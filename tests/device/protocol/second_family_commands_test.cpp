// The second family's commands from stored records to the simulated keyboard's decoded state.
#include "device/protocol/second_family_commands.h"

#include <gtest/gtest.h>

#include "device/command_rig.h"
#include "device/protocol/key_code_tables.h"
#include "device/protocol/second_family_slots.h"

using std::chrono::milliseconds;

namespace {

// This is the device type passed to every rig in this file.
constexpr int kSecondFamilyType = 201;

class SecondFamilyCommandsTest : public testing::Test {
protected:
    // The wireless subclass passes 1; the cable tests keep 0.
    explicit SecondFamilyCommandsTest(int connectionMode = 0)
        : rig_(kSecondFamilyType, connectionMode) {}

    // The slot numbers of the macro slot blocks written, in order (byte 1 of each first report).
    std::vector<int> MacroSlotsWritten() const {
        // Macro slot writes are picked out by size and command: an 8-byte write whose byte 1 is
        // 0xF1, with its slot number taken from byte 3.
        std::vector<int> slots;
        for (const RecordedReport& report : rig_.Writes()) {
            if (report.bytes.size() == 8 && report.bytes[1] == 0xF1) {
                slots.push_back(report.bytes[3]);
            }
        }
        return slots;
    }
    std::vector<int> FunctionSlotsWritten() const {
        // This is the same scan for command 0xFA, the function slot writes.
        std::vector<int> slots;
        for (const RecordedReport& report : rig_.Writes()) {
            if (report.bytes.size() == 8 && report.bytes[1] == 0xFA) {
                slots.push_back(report.bytes[3]);
            }
        }
        return slots;
    }

    // rig_ is declared before layout_ and commands_ because members are built in declaration
    // order. commands_ is constructed from rig_'s database and manager and from layout_, so moving
    // either below it would hand commands_ objects that are not yet built.
    CommandRig rig_;
    // The French layout makes macro events go through AZERTY key positions.
    std::shared_ptr<const XkbKeyboardLayout> layout_ = XkbKeyboardLayout::Load("fr");
    SecondFamilyCommands commands_{rig_.database, rig_.manager, layout_};
};

TEST_F(SecondFamilyCommandsTest, FullRewriteLeavesTheKeyboardAsStored) {
    ASSERT_NE(layout_, nullptr);
    // These presets stand in the keyboard's slot table before the rewrite: key 0x30 in macro slot
    // 5 and 0x31 in function slot 7. Both end up freed.
    rig_.keyboard->PresetMacroSlot(5, 0x30);
    rig_.keyboard->PresetFunctionSlot(7, 0x31);
    // Repeat count 2. The type 1 event is not among the four recorded events below. VK 87 comes
    // out as code 29 and VK 162 as 224.
    const int macro = rig_.AddMacro(2, {{kMacroKeyPress, 87, 250},
                                        {1, 0, 100},
                                        {kMacroKeyRelease, 87, 1000},
                                        {kMacroKeyPress, 162, 5000},
                                        {kMacroKeyRelease, 162, 0}});
    rig_.Assign(0x04, kKeyFunctionType, 0x05);
    rig_.Assign(0x05, kDisabledFunctionType, 1);
    rig_.Assign(0x06, kMacroFunctionType, macro);
    rig_.Assign(0x07, kShortcutFunctionType, 8);
    // Type 9 gets neither kind of slot, so the function slots stop at 2 and there is none for key
    // 0x08.
    rig_.Assign(0x08, 9, 3);  // open a web page: carried out by the PC
    ASSERT_TRUE(commands_.WriteKeys(CommandRig::kProfile, 0));

    const SimulatedKeyboardState state = rig_.keyboard->State();
    // Function slots fill from 1 in the order of keys 0x04 and 0x05: the remap to usage 0x05, then
    // the disabled key with usage 0x01.
    EXPECT_EQ(state.functionSlots.at(1).keyCode, 0x04);
    EXPECT_EQ(state.functionSlots.at(1).usage, 0x05);
    EXPECT_EQ(state.functionSlots.at(2).keyCode, 0x05);
    EXPECT_EQ(state.functionSlots.at(2).usage, 0x01);
    EXPECT_EQ(state.functionSlots.count(3), 0u);
    EXPECT_EQ(state.functionSlots.at(7).keyCode, 0);  // freed

    const SecondFamilyMacroSlot& recorded = state.macroSlots.at(1);
    EXPECT_EQ(recorded.keyCode, 0x06);
    EXPECT_EQ(recorded.repeat, 2);
    // W lands on the key of the US Z, whatever the layout calls it.
    const std::vector<SecondFamilyMacroEvent> expected = {
        {29, 0x19}, {29, 0xB4}, {224, 0x65}, {224, 0x81}};
    // Both presses carry a second byte without 0x80 and both releases one with it, as in the
    // shortcut's events below.
    EXPECT_EQ(recorded.events, expected);

    const SecondFamilyMacroSlot& shortcut = state.macroSlots.at(2);
    EXPECT_EQ(shortcut.keyCode, 0x07);
    EXPECT_EQ(shortcut.repeat, 1);
    // Shortcut 8 becomes four events, with 0x01 on presses and 0x81 on releases.
    const std::vector<SecondFamilyMacroEvent> guiL = {
        {0xE3, 0x01}, {0x0F, 0x01}, {0x0F, 0x81}, {0xE3, 0x81}};
    EXPECT_EQ(shortcut.events, guiL);
    EXPECT_EQ(state.macroSlots.at(5).keyCode, 0);  // freed
    // Entry 1 of the slot table belongs to macro slot 1 and holds its key 0x06.
    EXPECT_EQ(state.SlotTable()[1], 0x06);
    // Every report the rewrite sent was one the simulated keyboard recognised.
    EXPECT_EQ(state.unknownReports, 0);

    // The old slots are freed first, then the assignments fill slots from 1.
    EXPECT_EQ(MacroSlotsWritten(), (std::vector<int>{5, 1, 2}));
    EXPECT_EQ(FunctionSlotsWritten(), (std::vector<int>{7, 1, 2}));
}

TEST_F(SecondFamilyCommandsTest, FullRewriteNumbersMacroSlotsOnPastThirteen) {
    for (int key = 0; key < 14; ++key) {
        // Fourteen keys, 0x04 to 0x11, are each given a shortcut numbered 1 to 14.
        rig_.Assign(0x04 + key, kShortcutFunctionType, 1 + key % 15);
    }
    commands_.WriteKeys(CommandRig::kProfile, 0);
    std::vector<int> expected;
    for (int slot = 1; slot <= 14; ++slot) {
        expected.push_back(slot);
    }
    EXPECT_EQ(MacroSlotsWritten(), expected);
}

TEST_F(SecondFamilyCommandsTest, SlotWritesWaitAsTheProtocolPrescribes) {
    rig_.keyboard->PresetFunctionSlot(3, 0x31);
    rig_.Assign(0x04, kShortcutFunctionType, 1);
    commands_.WriteKeys(CommandRig::kProfile, 0);
    // The whole sequence is compared, so an extra, missing or longer wait fails. This full rewrite
    // waits 16 ms each time, 35 times in all.
    std::vector<milliseconds> expected(4, milliseconds(16));  // the slot table reads
    expected.insert(expected.end(), 2, milliseconds(16));     // freeing function slot 3
    expected.push_back(milliseconds(16));                     // before the shortcut's slot
    expected.insert(expected.end(), 28, milliseconds(16));    // its 28 reports
    EXPECT_EQ(rig_.sleeper->Waits(), expected);
}

TEST_F(SecondFamilyCommandsTest, SingleKeyUpdateChoosesTheSlotOfTheKey) {
    struct Case {
        const char* name;
        int type;
        int value;
        std::vector<std::pair<int, int>> macroPresets, functionPresets;
        std::vector<int> macroSlots, functionSlots;
    };
    // These presets fill every slot: 13 macro slots and 10 function slots, each holding a key
    // other than 0x2B.
    std::vector<std::pair<int, int>> allMacroSlots, allFunctionSlots;
    for (int slot = 1; slot <= 13; ++slot) {
        allMacroSlots.push_back({slot, 0x40 + slot});
    }
    for (int slot = 1; slot <= 10; ++slot) {
        allFunctionSlots.push_back({slot, 0x40 + slot});
    }
    const Case cases[] = {
        {"shortcut, first free", kShortcutFunctionType, 3, {{1, 0x30}}, {}, {2}, {}},
        {"shortcut, its own", kShortcutFunctionType, 3, {{1, 0x30}, {4, 0x2B}}, {}, {4}, {}},
        {"shortcut, all taken", kShortcutFunctionType, 3, allMacroSlots, {}, {1}, {}},
        {"remap, first free", kKeyFunctionType, 5, {}, {{1, 0x30}, {2, 0x31}}, {}, {3}},
        {"remap, all taken", kKeyFunctionType, 5, {}, allFunctionSlots, {}, {1}},
        {"disabled, its own", kDisabledFunctionType, 1, {}, {{6, 0x2B}}, {}, {6}},
        {"restored", 0, 0, {{2, 0x2B}}, {{3, 0x2B}}, {2}, {3}},
        // A key moving from one kind of slot to the other gives up the old one.
        {"remap to shortcut", kShortcutFunctionType, 3, {}, {{2, 0x2B}}, {1}, {2}},
        {"shortcut to remap", kKeyFunctionType, 5, {{3, 0x2B}}, {}, {3}, {1}},
        {"PC function", 8, 4, {}, {{5, 0x2B}}, {}, {5}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh rig and commands, so presets and writes never carry over between
        // cases; the fixture's rig_ goes unused here.
        CommandRig rig(kSecondFamilyType);
        SecondFamilyCommands commands(rig.database, rig.manager, layout_);
        for (const auto& [slot, key] : c.macroPresets) {
            rig.keyboard->PresetMacroSlot(slot, static_cast<std::uint8_t>(key));
        }
        for (const auto& [slot, key] : c.functionPresets) {
            rig.keyboard->PresetFunctionSlot(slot, static_cast<std::uint8_t>(key));
        }
        rig.Assign(0x2B, c.type, c.value);
        // The third argument limits the write to key 0x2B.
        ASSERT_TRUE(commands.WriteKeys(CommandRig::kProfile, 0, 0x2B)) << c.name;

        const SimulatedKeyboardState state = rig.keyboard->State();
        std::vector<int> macroSlots, functionSlots;
        for (const auto& [slot, content] : state.macroSlots) {
            // Presets leave the block empty, as the first case shows with slot 1 absent. Only
            // slots this update wrote are listed, including ones it freed.
            if (!content.block.empty()) {
                macroSlots.push_back(slot);
            }
        }
        for (const auto& [slot, content] : state.functionSlots) {
            if (content.report[0] != 0) {
                functionSlots.push_back(slot);
            }
        }
        EXPECT_EQ(macroSlots, c.macroSlots) << c.name;
        EXPECT_EQ(functionSlots, c.functionSlots) << c.name;
        // The key is in exactly the slot its function needs, and nowhere else.
        const std::array<std::uint8_t, 28> table = state.SlotTable();
        const bool macroKind = c.type == kShortcutFunctionType;
        const bool functionKind = c.type == kKeyFunctionType || c.type == kDisabledFunctionType;
        EXPECT_EQ(std::count(table.begin() + 1, table.begin() + 14, 0x2B), macroKind ? 1 : 0)
            << c.name;
        EXPECT_EQ(std::count(table.begin() + 14, table.end(), 0x2B), functionKind ? 1 : 0)
            << c.name;
        // A single-key update waits 100 ms as its fifth wait, right after the four slot table
        // reads, where the full rewrite waited 16 ms.
        EXPECT_EQ(rig.sleeper->Waits()[4], milliseconds(100)) << c.name;
    }
}

TEST_F(SecondFamilyCommandsTest, AMacroThatIsGoneFreesItsSlot) {
    rig_.keyboard->PresetMacroSlot(1, 0x2B);
    // Macro 999 was never added, so the key's macro cannot be built and its preset slot 1 is
    // written with key code 0.
    rig_.Assign(0x2B, kMacroFunctionType, 999);
    commands_.WriteKeys(CommandRig::kProfile, 0, 0x2B);
    EXPECT_EQ(rig_.keyboard->State().macroSlots.at(1).keyCode, 0);
}

TEST_F(SecondFamilyCommandsTest, CableLightResetAndMusic) {
    // Mode 5, brightness 4, speed 3 and colour index 1 are stored, with bit 0x100 set so that the
    // slot is carried.
    rig_.database.InsertLightMode({.profile = CommandRig::kProfile,
                                   .mode = 5,
                                   .brightness = 4,
                                   .speed = 3,
                                   .direction = 2,
                                   .colorindex = 1,
                                   .config_func = 0x100});
    // Only the call naming 5 finds the stored record; 6 finds none and returns false.
    EXPECT_TRUE(commands_.WriteLight(CommandRig::kProfile, 5, 2, 0));
    EXPECT_FALSE(commands_.WriteLight(CommandRig::kProfile, 6, 2, 0));
    // modeIndex and brightness are one less than stored (5 → 4, 4 → 3). speed packs colour index 1
    // above speed 3 − 1 = 2, giving 0x12. Slot 2 arrives because bit 0x100 is set.
    EXPECT_EQ(
        rig_.keyboard->State().lightEffect,
        (LightEffect{.modeIndex = 4, .brightness = 3, .speed = 0x12, .slot = 2, .direction = 2}));

    EXPECT_TRUE(commands_.FactoryReset(0));
    EXPECT_EQ(rig_.keyboard->State().factoryResets, 1);
    // The reset's waits are cleared, so the check below sees only the music call's waits, and it
    // has none.
    rig_.sleeper->ClearWaits();
    EXPECT_TRUE(commands_.SetMusicLevel(3, 77));
    EXPECT_TRUE(rig_.sleeper->Waits().empty());
    EXPECT_EQ(rig_.keyboard->State().musicSetting, 3);
    EXPECT_EQ(rig_.keyboard->State().musicLevel, 77);
}

class SecondFamilyWirelessTest : public SecondFamilyCommandsTest {
protected:
    // Every test of this fixture runs with connection mode 1.
    SecondFamilyWirelessTest() : SecondFamilyCommandsTest(1) {}
};

TEST_F(SecondFamilyWirelessTest, FactoryResetPausesBetweenItsPayloads) {
    EXPECT_TRUE(commands_.FactoryReset(1));
    const std::vector<RecordedReport> writes = rig_.Writes();
    ASSERT_EQ(writes.size(), 2u);
    // The second payload goes out at least 1600 ms after the first.
    EXPECT_GE(writes[1].time - writes[0].time, milliseconds(1600));
    EXPECT_EQ(rig_.keyboard->State().factoryResets, 1);

    // Without the first payload there is nothing to finish.
    rig_.keyboard->FailNextWrites(2);
    // With the next two writes failing, the call returns false and Writes grows from 2 to 4.
    EXPECT_FALSE(commands_.FactoryReset(1));
    EXPECT_EQ(rig_.Writes().size(), 4u);
}

TEST_F(SecondFamilyWirelessTest, LightGoesAsAPayload) {
    // Speed 4 with no colour index comes out as 3. Mode and brightness likewise drop by one, and
    // slot 3 is carried.
    EXPECT_TRUE(
        commands_.SetLightEffect({.mode = 2, .brightness = 1, .speed = 4, .direction = 1}, 3, 1));
    EXPECT_EQ(rig_.keyboard->State().lightEffect, (LightEffect{.wireless = true,
                                                               .modeIndex = 1,
                                                               .brightness = 0,
                                                               .speed = 3,
                                                               .slot = 3,
                                                               .direction = 1}));
}

TEST(SecondFamilyCommandsNoDeviceTest, KeyWriteStopsWithoutASlotTable) {
    // No keyboard is attached and no layout is given. Both calls fail before any wait.
    SimulatedRig rig;
    DeviceDatabase database;
    SecondFamilyCommands commands(database, rig.manager, nullptr);
    EXPECT_FALSE(commands.WriteKeys(1, 0));
    EXPECT_FALSE(commands.FactoryReset(1));
    EXPECT_TRUE(rig.sleeper->Waits().empty());
}

}  // namespace
