// The simulated keyboard: how it enumerates, how it decodes both report families, and the
// faults it takes. Reports go through the HID device manager as the commands send them.
#include "device/sim/simulated_keyboard.h"

#include <gtest/gtest.h>

#include "device/simulated_rig.h"

using std::chrono::milliseconds;

namespace {

// Each helper sends through the rig's HID device manager and asserts that the send succeeded, so a
// refused report stops the test at the call that made it.
class SimulatedKeyboardTest : public testing::Test {
protected:
    // A keyboard of the given report family, opened and addressed.
    void Connect(int deviceType) {
        // The match entry uses the vendor and product ids of the identity added next.
        // KeyboardIdentity builds that identity from SimulatedK201 and changes only the product
        // id, the name and the family.
        rig_.Catalogue(0x1A2B, 0x3C4D, L"", deviceType, 0);
        keyboard_ = rig_.backend->AddKeyboard(KeyboardIdentity(0x3C4D, L"K", deviceType));
        rig_.manager.OpenAll();
        rig_.manager.SetCurrentType(deviceType);
    }
    void Output(std::initializer_list<std::uint8_t> payload) {
        ASSERT_TRUE(rig_.manager.SendOutputReport(OutputReport(payload)));
    }
    // A table chunk: command, length, offset (low byte first), then the data.
    void TableChunk(std::uint8_t command, int length, int offset,
                    const std::vector<std::uint8_t>& data, bool auxiliary = false) {
        // Byte 0 stays the report id; an offset of 300, for example, goes out as 0x2C then 0x01.
        std::array<std::uint8_t, 65> report = OutputReport(
            {command, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(offset & 0xFF),
             static_cast<std::uint8_t>(offset >> 8)});
        std::copy(data.begin(), data.end(), report.begin() + 5);
        ASSERT_TRUE(auxiliary ? rig_.manager.SendAuxOutputReport(report)
                              : rig_.manager.SendOutputReport(report));
    }
    void Feature(std::initializer_list<std::uint8_t> bytes) {
        ASSERT_TRUE(rig_.manager.SendFeature(FeatureReport(bytes)));
    }
    // There is no report id byte here: all 64 bytes are payload, with zeros after the given ones.
    void Payload64(std::initializer_list<std::uint8_t> bytes) {
        std::array<std::uint8_t, 64> payload{};
        std::copy(bytes.begin(), bytes.end(), payload.begin());
        ASSERT_TRUE(rig_.manager.SendPayload64(payload));
    }
    // A second-family macro slot block in its 28 feature reports.
    void MacroSlotBlock(const std::vector<std::uint8_t>& start) {
        // The block is padded to 168 bytes and cut into 28 reports of six, with 0xF1 only on the
        // first. This is the same layout MacroSlotReports produces, and each report goes through
        // the delayed feature path.
        std::vector<std::uint8_t> block(168, 0);
        std::copy(start.begin(), start.end(), block.begin());
        for (int k = 0; k < 28; ++k) {
            std::array<std::uint8_t, 8> report{7, static_cast<std::uint8_t>(k == 0 ? 0xF1 : 0)};
            std::copy_n(block.begin() + 6 * k, 6, report.begin() + 2);
            ASSERT_TRUE(rig_.manager.SendFeatureDelayed(report));
        }
    }
    // Returns a copy, so a state taken earlier does not change as more reports arrive.
    SimulatedKeyboardState State() const { return keyboard_->State(); }

    SimulatedRig rig_;
    std::shared_ptr<SimulatedKeyboard> keyboard_;
};

TEST_F(SimulatedKeyboardTest, EnumeratesItsInterfacesWithWindowsFormNames) {
    SimulatedKeyboardIdentity lowEnergy = SimulatedK201(1);
    lowEnergy.bus = HidBus::Bluetooth;
    lowEnergy.lowEnergy = true;
    rig_.backend->AddKeyboard(SimulatedK201(0));
    rig_.backend->AddKeyboard(lowEnergy);
    rig_.backend->AddKeyboard(SimulatedK201(1), false);

    // Three keyboards were added, one of them with false, and six interfaces come back. The first
    // three names are the USB keyboard's interfaces 0, 2 and 3, and the fourth is the Bluetooth
    // low energy keyboard's, with product id 0x3C4E.
    const std::vector<HidInterfaceInfo> interfaces = rig_.backend->Enumerate();
    ASSERT_EQ(interfaces.size(), 6u);
    const char* const names[] = {
        R"(\\?\HID#VID_1A2B&PID_3C4D&MI_00#SIM&1&0#{4d1e55b2-f16f-11cf-88cb-001111000030})",
        R"(\\?\HID#VID_1A2B&PID_3C4D&MI_02#SIM&1&2#{4d1e55b2-f16f-11cf-88cb-001111000030})",
        R"(\\?\HID#VID_1A2B&PID_3C4D&MI_03#SIM&1&3#{4d1e55b2-f16f-11cf-88cb-001111000030})",
        R"(\\?\HID#{00001812-0000-1000-8000-00805f9b34fb}_DEV_VID&021A2B_PID&3C4E#SIM&2&0#{4d1e55b2-f16f-11cf-88cb-001111000030})",
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(interfaces[i].interfaceName, names[i]);
    }
    // Interface 0 has the generic desktop keyboard usage and interface 2 a vendor page. Opening
    // the keyboard one fails and leaves an error text, while the vendor one opens.
    EXPECT_EQ(interfaces[0].usagePage, 0x0001);
    EXPECT_EQ(interfaces[0].usage, 0x0006);
    EXPECT_EQ(interfaces[1].usagePage, 0xFF01);
    EXPECT_EQ(interfaces[1].usage, 1);
    EXPECT_EQ(interfaces[4].interfaceNumber, -1);
    EXPECT_EQ(interfaces[4].product, L"Brimlow K201 Wireless");
    EXPECT_EQ(rig_.backend->Open(interfaces[0].path), nullptr);
    EXPECT_NE(rig_.backend->LastError(), L"");
    EXPECT_NE(rig_.backend->Open(interfaces[1].path), nullptr);
}

TEST_F(SimulatedKeyboardTest, FirstFamilyMacroChunksFillTheSlotsBlock) {
    Connect(105);
    // Slot 2: repeat 3, 20 events (L = 63): chunks of 59 and 4 bytes.
    std::vector<std::uint8_t> block = {3, 20};
    for (int i = 0; i < 20; ++i) {
        const bool press = i % 2 == 0;
        block.insert(block.end(), {0x04, 0x2C, static_cast<std::uint8_t>(press ? 0x81 : 0x01)});
    }
    // Padding to two whole chunks keeps the copy of the second chunk inside the vector, although
    // only its first 4 bytes are declared.
    block.resize(118, 0);
    for (int k = 0; k < 2; ++k) {
        std::vector<std::uint8_t> chunk(block.begin() + 59 * k, block.begin() + 59 * (k + 1));
        // The chunk header is command 0x8E, the chunk length, the offset 0 or 59 as low and high
        // bytes, then slot 2, so the data starts at byte 6.
        std::array<std::uint8_t, 65> report =
            OutputReport({0x8E, static_cast<std::uint8_t>(k == 0 ? 59 : 4),
                          static_cast<std::uint8_t>(59 * k), 0, 2});
        std::copy(chunk.begin(), chunk.end(), report.begin() + 6);
        ASSERT_TRUE(rig_.manager.SendOutputReport(report));
    }
    // A fixed shortcut in slot 3: length 3·c, then 01, c and the events.
    Output({0x8E, 12, 0, 0, 3, 1, 4, 0xE3, 100, 0x80, 0x0F, 100, 0x80, 0x0F, 100, 0, 0xE3, 100, 0});

    const SimulatedKeyboardState state = State();
    ASSERT_EQ(state.macros.count(2), 1u);
    const FirstFamilyMacro& macro = state.macros.at(2);
    // The two chunks, 59 and 4 bytes, together cover the declared length of 63.
    EXPECT_EQ(macro.chunks, 2);
    EXPECT_EQ(macro.declaredLength, 63);
    EXPECT_EQ(macro.RepeatCount(), 3);
    const std::vector<FirstFamilyMacroEvent> events = macro.Events();
    ASSERT_EQ(events.size(), 20u);
    EXPECT_EQ(events[0], (FirstFamilyMacroEvent{0x04, 300, true}));
    EXPECT_EQ(events[19], (FirstFamilyMacroEvent{0x04, 300, false}));
    const std::vector<FirstFamilyMacroEvent> shortcut = state.macros.at(3).Events();
    EXPECT_EQ(shortcut,
              (std::vector<FirstFamilyMacroEvent>{
                  {0xE3, 100, true}, {0x0F, 100, true}, {0x0F, 100, false}, {0xE3, 100, false}}));

    // A new download of slot 2 starts over at offset 0.
    Output({0x8E, 6, 0, 0, 2, 1, 1, 0x05, 10, 0x80});
    // The one-event download at offset 0 replaces the earlier 20 events instead of adding to them,
    // and the chunk count starts again at 1.
    EXPECT_EQ(State().macros.at(2).Events(), (std::vector<FirstFamilyMacroEvent>{{5, 10, true}}));
    EXPECT_EQ(State().macros.at(2).chunks, 1);
}

TEST_F(SimulatedKeyboardTest, FirstFamilyTablesLightAndStreaming) {
    Connect(105);
    // Key table: position 0 remapped to usage 0x29, 1 disabled, 61 plays macro slot 4.
    TableChunk(0x8D, 60, 0, {0x29, 0x20, 0x00, 0x20});
    TableChunk(0x8D, 60, 120, {0, 0, 4, 0x40});
    // Colour table: position 2 in R, G, B, FF; streaming frame: position 109 on interface 3.
    TableChunk(0x8B, 60, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0xFF});
    Output({0xF0, 0xF4, 0x01});
    TableChunk(0xF1, 60, 0, {0xAA, 0xBB, 0xCC}, true);
    // Frame colours take three bytes, so offset 300 with 30 bytes covers positions 100 to 109;
    // that is why position 109 reads 0x44 below.
    TableChunk(0xF1, 30, 300, std::vector<std::uint8_t>(30, 0x44), true);
    Output({0x88, 0x00, 0x07});
    Output({0x89, 0x00, 0x20 | 0x40 | 0x03, 0x10, 0x20, 0x30, 0x80});
    Feature({0x07, 0xFF, 0xFF, 0x02, 0x05, 0x03, 0x00, 0x01});

    const SimulatedKeyboardState state = State();
    EXPECT_EQ(state.KeyAt(0), (KeyTableEntry{0x29, KeyTableEntry::kKey}));
    EXPECT_EQ(state.KeyAt(1), (KeyTableEntry{0x00, KeyTableEntry::kKey}));
    EXPECT_EQ(state.KeyAt(61), (KeyTableEntry{4, KeyTableEntry::kMacro}));
    // The zero bytes that position 2 gets from the padded chunk read as an empty entry, unlike
    // position 1, which has the 0x20 kind byte.
    EXPECT_EQ(state.KeyAt(2), KeyTableEntry{});
    EXPECT_EQ(state.keyTableReports, 2);
    EXPECT_EQ(state.KeyColour(2), RGB(0x11, 0x22, 0x33));
    EXPECT_TRUE(state.streamingStarted);
    EXPECT_EQ(state.FrameColour(0), RGB(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(state.FrameColour(109), RGB(0x44, 0x44, 0x44));
    EXPECT_EQ(state.frameReports, 2);
    EXPECT_EQ(state.framesCompleted, 1);
    EXPECT_EQ(state.lightMode, 7);
    EXPECT_EQ(state.lightParams, (LightParams{2, true, 3, RGB(0x10, 0x20, 0x30), 0x80}));
    EXPECT_EQ(state.lightEffect, (LightEffect{false, 2, 5, 3, 1, 0}));
    // No report so far was counted as unknown, so each command above was recognised on the
    // interface it went to.
    EXPECT_EQ(state.unknownReports, 0);

    // A frame chunk on the main interface, or a key table chunk on the auxiliary one, is not
    // taken; the factory reset clears the configuration.
    TableChunk(0xF1, 60, 0, {1, 2, 3});
    TableChunk(0x8D, 60, 0, {1, 2}, true);
    Output({0xFF, 0xFE, 0xAA, 0xFF});
    const SimulatedKeyboardState reset = State();
    // The two misrouted chunks are the only unknown reports, and the reset also brings the frame
    // report count back to 0.
    EXPECT_EQ(reset.unknownReports, 2);
    EXPECT_EQ(reset.factoryResets, 1);
    EXPECT_EQ(reset.KeyAt(0), KeyTableEntry{});
    EXPECT_FALSE(reset.lightMode.has_value());
    EXPECT_EQ(reset.frameReports, 0);
}

TEST_F(SimulatedKeyboardTest, SecondFamilySlotsAndTheirTable) {
    Connect(201);
    // Function slot 3 in the layout FunctionSlotReport builds: 7, 0xFA, 1, slot, key code 0x29, 1,
    // usage 0x05, 1.
    Feature({0x07, 0xFA, 0x01, 3, 0x29, 0x01, 0x05, 0x01});
    // A music level report between the reports of a macro block does not break it.
    std::vector<std::uint8_t> block = {1, 2, 0x3A, 5, 0x04, 0x01, 0x04, 0x81, 0x05, 0x19};
    block.resize(168, 0);
    for (int k = 0; k < 28; ++k) {
        std::array<std::uint8_t, 8> report{7, static_cast<std::uint8_t>(k == 0 ? 0xF1 : 0)};
        std::copy_n(block.begin() + 6 * k, 6, report.begin() + 2);
        ASSERT_TRUE(rig_.manager.SendFeatureDelayed(report));
        // The music report goes in right after the sixth report of the block.
        if (k == 5) {
            Feature({0x07, 0x23, 0x45, 0x67, 0x89, 1, 200});
        }
    }
    // Slot 14 lies beyond the table but is kept.
    MacroSlotBlock({1, 14, 0x3B, 1, 0x06, 0x01});

    SimulatedKeyboardState state = State();
    EXPECT_EQ(state.functionSlots.at(3).keyCode, 0x29);
    EXPECT_EQ(state.functionSlots.at(3).usage, 0x05);
    const SecondFamilyMacroSlot& slot = state.macroSlots.at(2);
    EXPECT_EQ(slot.keyCode, 0x3A);
    EXPECT_EQ(slot.repeat, 5);
    EXPECT_EQ(slot.events, (std::vector<SecondFamilyMacroEvent>{{4, 0x01}, {4, 0x81}, {5, 0x19}}));
    EXPECT_TRUE(slot.events[1].IsRelease());
    // The stored block equals the 168 bytes sent, so none of the music report's bytes went into
    // it.
    EXPECT_EQ(slot.block, block);
    EXPECT_EQ(state.macroSlots.at(14).keyCode, 0x3B);
    EXPECT_EQ(state.musicSetting, 1);
    EXPECT_EQ(state.musicLevel, 200);
    // Macro slot n fills table[n] and function slot n fills table[13 + n]. Slot 14's key 0x3B
    // appears nowhere, since every other entry is zero.
    std::array<std::uint8_t, 28> table{};
    table[2] = 0x3A;
    table[13 + 3] = 0x29;
    EXPECT_EQ(state.SlotTable(), table);

    // Freeing block; a block cut short is dropped when the next one starts.
    MacroSlotBlock({1, 2});
    // A lone first report for slot 5, never followed by the rest of its block.
    ASSERT_TRUE(rig_.manager.SendFeature(FeatureReport({7, 0xF1, 1, 5, 0x3C})));
    MacroSlotBlock({1, 6, 0x3D});
    state = State();
    // After freeing, slot 2 stays in the map with key code 0 and no events, while the cut-short
    // slot 5 never appears.
    EXPECT_EQ(state.macroSlots.at(2).keyCode, 0);
    EXPECT_TRUE(state.macroSlots.at(2).events.empty());
    EXPECT_EQ(state.macroSlots.count(5), 0u);
    EXPECT_EQ(state.macroSlots.at(6).keyCode, 0x3D);
    EXPECT_EQ(state.unknownReports, 0);
}

TEST_F(SimulatedKeyboardTest, SecondFamilyLightEffectAndFactoryResets) {
    Connect(201);
    // The same light effect can arrive as an 8-byte feature report or as a 64-byte payload
    // starting BB AA 99 88. Each one replaces the stored effect and counts in lightEffectReports.
    Feature({0x07, 0xFF, 0xFF, 0x04, 0x03, 0x12, 0x02, 0x01});
    EXPECT_EQ(State().lightEffect, (LightEffect{false, 4, 3, 0x12, 2, 1}));
    Payload64({0xBB, 0xAA, 0x99, 0x88, 0xAA, 0x05, 0x02, 0x31, 0x00, 0x03, 0x02});
    EXPECT_EQ(State().lightEffect, (LightEffect{true, 5, 2, 0x31, 3, 2}));
    EXPECT_EQ(State().lightEffectReports, 2);

    Feature({0x07, 0xF0, 0xAA});
    EXPECT_EQ(State().factoryResets, 1);
    EXPECT_FALSE(State().lightEffect.has_value());
    // Wireless: the second payload completes the reset only after the first.
    Payload64({0xBB, 0xAA, 0x99, 0x88});
    // Sent first, the short payload is counted as unknown and resets nothing.
    EXPECT_EQ(State().unknownReports, 1);
    Payload64({0xBB, 0xAA, 0x99, 0x88, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
    // The long payload alone leaves the count at 1; only the short one sent after it makes 2.
    EXPECT_EQ(State().factoryResets, 1);
    Payload64({0xBB, 0xAA, 0x99, 0x88});
    EXPECT_EQ(State().factoryResets, 2);

    Feature({0x07, 0x42});
    Feature({0x06, 0xFF, 0xFF});
    // Two unknown reports are added to the first lone short payload: an 0x07 report with an
    // unrecognised second byte and an 0x06 report.
    EXPECT_EQ(State().unknownReports, 3);
}

TEST_F(SimulatedKeyboardTest, UnplugEndsOpenHandlesAndAnnouncesEveryInterface) {
    std::vector<std::pair<DeviceChange, CString>> changes;
    rig_.backend->SetDeviceChangeCallback(
        [&](DeviceChange change, const CString& name) { changes.emplace_back(change, name); });
    Connect(201);

    // The second Unplug adds no notifications: there are six changes in all, three removals then
    // three arrivals.
    keyboard_->Unplug();
    keyboard_->Unplug();
    EXPECT_TRUE(rig_.backend->Enumerate().empty());
    EXPECT_FALSE(rig_.manager.SendOutputReport(OutputReport({0x88})));
    keyboard_->PlugIn();
    EXPECT_EQ(rig_.backend->Enumerate().size(), 3u);
    // The handle from before the removal stays dead.
    EXPECT_FALSE(rig_.manager.SendFeature(FeatureReport({7, 0x23, 0x45, 0x67, 0x89})));
    // Sends on a dead handle are not logged at all, unlike a refused write in the next test, which
    // is logged.
    EXPECT_TRUE(keyboard_->Reports().empty());

    ASSERT_EQ(changes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(changes[i].first, i < 3 ? DeviceChange::Removal : DeviceChange::Arrival);
        // Removals and arrivals both name the interfaces in the keyboard's own order, as wide
        // strings.
        EXPECT_EQ(changes[i].second, Utf8ToWide(keyboard_->Interfaces()[i % 3].interfaceName));
    }

    rig_.manager.CloseAll();
    rig_.manager.OpenAll();
    EXPECT_TRUE(rig_.manager.SendFeature(FeatureReport({7, 0x23, 0x45, 0x67, 0x89})));
    EXPECT_EQ(keyboard_->Reports().size(), 1u);
}

TEST_F(SimulatedKeyboardTest, TheReportCallbackSeesEachReportAsTheLogTakesIt) {
    Connect(201);
    std::vector<RecordedReport> seen;
    keyboard_->SetReportCallback([&](const RecordedReport& report) { seen.push_back(report); });
    Feature({7, 0x23, 0x45, 0x67, 0x89});
    // The next write fails and the manager's send returns false, yet both the callback and the log
    // see it as a report that was not accepted.
    keyboard_->FailNextWrites(1);
    EXPECT_FALSE(rig_.manager.SendFeature(FeatureReport({7, 0x24})));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].accepted);
    EXPECT_FALSE(seen[1].accepted);
    const std::vector<RecordedReport> log = keyboard_->Reports();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(seen[1].bytes, log[1].bytes);

    // Without a callback nothing more is told; the log goes on.
    keyboard_->SetReportCallback(nullptr);
    Feature({7, 0x25});
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(keyboard_->Reports().size(), 3u);
}

}  // namespace
