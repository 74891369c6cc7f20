/*
 * Turns the database's stored key assignments, light records and settings into second-family
 * reports and sends them through the HID device manager. Key writing first reads the keyboard's
 * slot table, then either updates the slots of one key (UpdateOneKey) or frees every occupied slot
 * and refills them in order (RewriteAll). Both paths end in SetMacroSlot and SendFunctionSlot,
 * whose bytes come from the slot builders. Light, reset and music go to the light builders, which
 * give a feature report or a 64-byte payload depending on the connection mode.
 */
#include "device/protocol/second_family_commands.h"

#include <optional>
#include <vector>

#include "device/protocol/second_family_light.h"
#include "device/protocol/second_family_slots.h"

namespace {

// Pauses in milliseconds: between slot writes in a full rewrite, before a single-key update, after
// a cable reset, and between the two wireless reset payloads.
constexpr int kSlotWriteMs = 16;
constexpr int kBeforeSingleKeyMs = 100;
constexpr int kAfterResetMs = 100;
constexpr int kBetweenResetPayloadsMs = 1600;

// Types 3 and 7 are written to a macro slot, types 2 and 1 to a function slot.
bool HoldsMacroSlot(int type) {
    return type == kMacroFunctionType || type == kShortcutFunctionType;
}
bool HoldsFunctionSlot(int type) {
    return type == kKeyFunctionType || type == kDisabledFunctionType;
}

}  // namespace

SecondFamilyCommands::SecondFamilyCommands(DeviceDatabase& database, HidDeviceManager& manager,
                                           std::shared_ptr<const XkbKeyboardLayout> layout)
    : database_(database), manager_(manager), layout_(std::move(layout)) {}

// Sleeps through the manager's sleeper, so the pause runs on whatever clock the manager was built
// with.
void SecondFamilyCommands::Wait(int milliseconds) {
    manager_.GetSleeper()->Sleep(std::chrono::milliseconds(milliseconds));
}

bool SecondFamilyCommands::ReadSlotTable(SlotTable& table) {
    // The transfer sends the first 8 bytes as they stand, so the request is made anew each time.
    std::array<std::uint8_t, SlotTable::kSize> bytes{kFeatureReportId, 0xFB, 0x01};
    if (!manager_.ReadSlotTable(bytes)) {
        return false;
    }
    // The caller's table is replaced only after a successful read; on failure it keeps what it
    // held.
    table = SlotTable(bytes);
    return true;
}

bool SecondFamilyCommands::WriteKeys(int profile, int fnLayer, int changedKey) {
    SlotTable table;
    if (!ReadSlotTable(table)) {
        return false;
    }
    if (changedKey != 0) {
        UpdateOneKey(profile, fnLayer, changedKey, table);
    } else {
        RewriteAll(profile, fnLayer, table);
    }
    return true;
}

void SecondFamilyCommands::UpdateOneKey(int profile, int fnLayer, int keyCode,
                                        const SlotTable& table) {
    Wait(kBeforeSingleKeyMs);
    KeyAssignment assignment;
    // A key without a stored assignment is handled with a default-constructed KeyAssignment rather
    // than left as it was.
    if (!database_.GetKeyAssignment(profile, fnLayer, keyCode, assignment)) {
        assignment = KeyAssignment{};
    }
    const int macroSlot = table.MacroSlotOf(keyCode);
    const int functionSlot = table.FunctionSlotOf(keyCode);
    // A key that moves between the two kinds of slot gives up the one it held, so the
    // keyboard is not left with both.
    if (HoldsMacroSlot(assignment.macro_type)) {
        // Reuses the key's own macro slot, else the first free one, else slot 1, overwriting
        // whatever key held it. Example: a key in no slot, with slots 1 to 3 taken and slot 4
        // free, goes to slot 4.
        int slot = macroSlot != 0 ? macroSlot : table.FirstFreeMacroSlot();
        SetMacroSlot(keyCode, slot != 0 ? slot : 1, assignment.macro_type, assignment.macro_value);
        if (functionSlot != 0) {
            SendFunctionSlot(functionSlot, nullptr);
        }
    } else if (HoldsFunctionSlot(assignment.macro_type)) {
        // Function slots are chosen the same way: the key's own slot, else the first free one,
        // else slot 1 when all 10 hold a key.
        int slot = functionSlot != 0 ? functionSlot : table.FirstFreeFunctionSlot();
        SendFunctionSlot(slot != 0 ? slot : 1, &assignment);
        if (macroSlot != 0) {
            SetMacroSlot(keyCode, macroSlot, 0, 0);
        }
    } else {
        // Neither kind: the macro slot is freed, and the function slot gets the assignment, from
        // which FunctionSlotReport builds a freeing report or, for some types with a value,
        // nothing.
        if (macroSlot != 0) {
            SetMacroSlot(keyCode, macroSlot, 0, 0);
        }
        if (functionSlot != 0) {
            SendFunctionSlot(functionSlot, &assignment);
        }
    }
}

void SecondFamilyCommands::RewriteAll(int profile, int fnLayer, const SlotTable& table) {
    // Frees every occupied slot first, 16 ms apart, so no key from the old layout survives in a
    // slot the new assignments do not reach.
    for (int slot = 1; slot <= SlotTable::kMacroSlots; ++slot) {
        if (const int keyCode = table.MacroSlotKey(slot)) {
            Wait(kSlotWriteMs);
            SetMacroSlot(keyCode, slot, 0, 0);
        }
    }
    for (int slot = 1; slot <= SlotTable::kFunctionSlots; ++slot) {
        if (table.FunctionSlotKey(slot) != 0) {
            Wait(kSlotWriteMs);
            SendFunctionSlot(slot, nullptr);
        }
    }
    std::vector<KeyAssignment> assignments;
    database_.ListKeyAssignments(profile, fnLayer, assignments);
    // Slots fill from 1 in the database's list order, with macro and function slots counted
    // separately; assignments of types 3, 2, 7 go to macro slot 1, function slot 1 and macro slot
    // 2.
    int macroSlot = 1;
    int functionSlot = 1;
    for (const KeyAssignment& assignment : assignments) {
        // Functions the PC carries out leave the key to send its own code.
        if (HoldsMacroSlot(assignment.macro_type)) {
            Wait(kSlotWriteMs);
            SetMacroSlot(assignment.key_code, macroSlot++, assignment.macro_type,
                         assignment.macro_value);
        } else if (HoldsFunctionSlot(assignment.macro_type)) {
            Wait(kSlotWriteMs);
            SendFunctionSlot(functionSlot++, &assignment);
        }
    }
}

void SecondFamilyCommands::SetFunctionSlot(int profile, int fnLayer, int keyCode, int slot) {
    KeyAssignment assignment;
    const bool found = database_.GetKeyAssignment(profile, fnLayer, keyCode, assignment);
    // A key with no stored assignment passes null, which frees the slot.
    SendFunctionSlot(slot, found ? &assignment : nullptr);
}

void SecondFamilyCommands::SendFunctionSlot(int slot, const KeyAssignment* assignment) {
    // No report comes back for type 0, 3 or 7 with a value above 0, and then nothing is sent and
    // the function slot is left as it was.
    if (const std::optional<FeatureReportBytes> report = FunctionSlotReport(slot, assignment)) {
        manager_.SendFeatureDelayed(*report);
    }
}

void SecondFamilyCommands::SetMacroSlot(int keyCode, int slot, int type, int value) {
    // Starts as a freeing block; only a shortcut, or a macro type whose macro id is found in the
    // database, replaces it, so any other case frees the slot.
    MacroSlotBlock block = FreeMacroSlotBlock(slot);
    MacroRecord macro;
    if (type == kShortcutFunctionType) {
        block = ShortcutMacroSlotBlock(slot, keyCode, value);
    } else if (type == kMacroFunctionType && database_.GetMacro(value, macro)) {
        std::vector<MacroEvent> events;
        database_.ListMacroEvents(value, events);
        block = RecordedMacroSlotBlock(slot, keyCode, macro, events, layout_.get());
    }
    // All 28 reports go out in order, each through the delayed feature send, and their results are
    // not checked.
    for (const FeatureReportBytes& report : MacroSlotReports(block)) {
        manager_.SendFeatureDelayed(report);
    }
}

bool SecondFamilyCommands::WriteLight(int profile, int mode, int slotSelection,
                                      int connectionMode) {
    LightModeRecord record;
    if (!database_.GetLightMode(profile, mode, record)) {
        return false;
    }
    return SetLightEffect(record, slotSelection, connectionMode);
}

bool SecondFamilyCommands::SetLightEffect(const LightModeRecord& record, int slotSelection,
                                          int connectionMode) {
    // Connection modes 1 and 2 are wireless and take the 64-byte payload; every other mode uses
    // the cable feature report.
    if (IsWireless(connectionMode)) {
        return manager_.SendPayload64(LightEffectPayload(record, slotSelection));
    }
    return manager_.SendFeatureDelayed(LightEffectReport(record, slotSelection));
}

bool SecondFamilyCommands::FactoryReset(int connectionMode) {
    if (!IsWireless(connectionMode)) {
        // The 100 ms pause follows even a failed send; the value returned is the send's result
        // alone.
        const bool sent = manager_.SendFeatureDelayed(SecondFamilyFactoryResetReport());
        Wait(kAfterResetMs);
        return sent;
    }
    const std::array<PayloadBytes, 2> payloads = SecondFamilyFactoryResetPayloads();
    // Without the first payload the keyboard has no reset to finish.
    if (!manager_.SendPayload64(payloads[0])) {
        return false;
    }
    Wait(kBetweenResetPayloadsMs);
    return manager_.SendPayload64(payloads[1]);
}

bool SecondFamilyCommands::SetMusicLevel(int setting, int level) {
    return manager_.SendFeature(MusicLevelReport(setting, level));
}
