/*
 * Builds the first report family's commands from database records and sends them through the HID
 * device manager, sleeping through the manager's sleeper before blocks and chunks. Writing keys
 * runs SetMacro first, which records in slots_ the slot each macro or shortcut key received, then
 * SetKeyTable, which builds the key table from those slots. Macro, colour and streaming sequences
 * stop at the first failed send, while the key table sends every chunk whatever the results.
 */
#include "device/protocol/first_family_commands.h"

#include <vector>

#include "device/protocol/first_family_light.h"
#include "device/protocol/first_family_macro.h"

namespace {

constexpr int kBeforeBlockMs = 10;
constexpr int kBeforeMacroChunkMs = 100;
constexpr int kBeforeKeyTableMs = 20;
constexpr int kBeforeKeyTableChunkMs = 10;
constexpr int kBeforeColourChunkMs = 1;
constexpr int kAfterResetMs = 100;

}  // namespace

FirstFamilyCommands::FirstFamilyCommands(DeviceDatabase& database, HidDeviceManager& manager)
    : database_(database), manager_(manager) {}

// The sleeper is fetched at each wait, so one swapped with SetSleeper applies from the next wait
// on.
void FirstFamilyCommands::Wait(int milliseconds) {
    manager_.GetSleeper()->Sleep(std::chrono::milliseconds(milliseconds));
}

void FirstFamilyCommands::WriteKeys(int profile, int fnLayer, const KeyPositionMap& positions) {
    std::vector<KeyAssignment> assignments;
    database_.ListKeyAssignments(profile, fnLayer, assignments);
    SetMacro(assignments);
    Wait(kBeforeKeyTableMs);
    SetKeyTable(assignments, positions);
}

// Macros take slots 0, 1, … in assignment order and shortcuts continue the count: two macros and
// one shortcut get slots 0, 1 and 2. A failed send stops everything and returns the slots so far,
// without the key whose report failed.
const MacroSlotMap& FirstFamilyCommands::SetMacro(std::span<const KeyAssignment> assignments) {
    slots_.clear();
    int slot = 0;
    for (const KeyAssignment& assignment : assignments) {
        if (assignment.macro_type != kMacroFunctionType) {
            continue;
        }
        MacroRecord macro;
        if (!database_.GetMacro(assignment.macro_value, macro)) {
            // Its macro is gone: the key keeps its own function and takes no slot.
            continue;
        }
        std::vector<MacroEvent> events;
        database_.ListMacroEvents(assignment.macro_value, events);
        const MacroDownloadBlock block = EncodeMacroForKeyboard(macro.play_times, events);
        Wait(kBeforeBlockMs);
        for (const OutputReportBytes& chunk :
             MacroChunkReports(block, static_cast<std::uint8_t>(slot))) {
            Wait(kBeforeMacroChunkMs);
            if (!manager_.SendOutputReport(chunk)) {
                return slots_;
            }
        }
        // A slot is recorded only after all of a macro's chunks were sent; a key code listed twice
        // keeps the later slot.
        slots_[assignment.key_code] = slot++;
    }
    for (const KeyAssignment& assignment : assignments) {
        if (assignment.macro_type != kShortcutFunctionType) {
            continue;
        }
        Wait(kBeforeBlockMs);
        if (!manager_.SendOutputReport(
                ShortcutDownloadReport(assignment.macro_value, static_cast<std::uint8_t>(slot)))) {
            return slots_;
        }
        slots_[assignment.key_code] = slot++;
    }
    return slots_;
}

void FirstFamilyCommands::SetKeyTable(std::span<const KeyAssignment> assignments,
                                      const KeyPositionMap& positions) {
    // Reads slots_ as the last SetMacro left it, so it must run after SetMacro for the same
    // assignments.
    const KeyTableBytes table = BuildKeyTable(assignments, positions, slots_);
    for (const OutputReportBytes& report : KeyTableReports(table)) {
        Wait(kBeforeKeyTableChunkMs);
        // The send's result is not checked: every chunk is sent even after a failure.
        manager_.SendOutputReport(report);
    }
}

bool FirstFamilyCommands::WriteLight(int profile, int mode, std::atomic<bool>& parameterWrite) {
    LightModeRecord record;
    if (!database_.GetLightMode(profile, mode, record)) {
        return false;
    }
    // On a flag that is false only the mode number is sent; after that every call sends the full
    // parameters. The flag becomes true even when the send failed.
    const bool sent = parameterWrite.load() ? SetLightParams(record) : SetLightMode(record.mode);
    parameterWrite.store(true);
    return sent;
}

bool FirstFamilyCommands::SetLightMode(int mode) {
    return manager_.SendOutputReport(LightModeReport(mode));
}

bool FirstFamilyCommands::SetLightParams(const LightModeRecord& record) {
    return manager_.SendOutputReport(LightParamsReport(record));
}

bool FirstFamilyCommands::SendReports(std::span<const OutputReportBytes> reports, bool auxiliary) {
    for (const OutputReportBytes& report : reports) {
        Wait(kBeforeColourChunkMs);
        if (!(auxiliary ? manager_.SendAuxOutputReport(report)
                        : manager_.SendOutputReport(report))) {
            return false;
        }
    }
    return true;
}

bool FirstFamilyCommands::SetKeyColours(const KeyPositionMap& positions) {
    std::vector<KeyColour> colours;
    database_.ListKeyColours(kFirstKeyColourSlot, colours);
    return SendReports(KeyColourReports(BuildKeyColourTable(colours, positions)), false);
}

bool FirstFamilyCommands::StreamFrame(std::span<const KeyLight> colours,
                                      const KeyPositionMap& positions) {
    // The start report is sent once per object; when it fails the flag stays false and the next
    // frame tries again. The frames themselves go to the auxiliary device.
    if (!streamingStarted_.load()) {
        if (!manager_.SendOutputReport(StartStreamingReport())) {
            return false;
        }
        streamingStarted_.store(true);
    }
    return SendReports(StreamFrameReports(BuildStreamFrame(colours, positions)), true);
}

bool FirstFamilyCommands::FactoryReset() {
    // The 100 ms wait follows the send whether or not it succeeded.
    const bool sent = manager_.SendOutputReport(FirstFamilyFactoryResetReport());
    Wait(kAfterResetMs);
    return sent;
}

void FirstFamilyCommands::SetLightEffectSlot(const LightModeRecord& record, int slotSelection) {
    // The result is not returned; SendFeatureDelayed makes its own 16 ms wait before sending.
    manager_.SendFeatureDelayed(LightEffectSlotReport(record, slotSelection));
}
