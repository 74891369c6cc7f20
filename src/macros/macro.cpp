/*
 * Loads a macro with its events from the database, and stores a new event list back, renumbered
 * and with clamped delays.
 */
#include "macros/macro.h"

#include "macros/macro_limits.h"

bool LoadMacro(DeviceDatabase& database, int macroId, Macro& macro) {
    Macro loaded;
    if (!database.GetMacro(macroId, loaded.record)) {
        return false;
    }
    database.ListMacroEvents(macroId, loaded.events);
    macro = std::move(loaded);
    return true;
}

bool SaveMacroEvents(DeviceDatabase& database, int macroId, std::span<const MacroEvent> events) {
    // A copy is needed because the caller's events are read-only, and each needs its macro id,
    // index and delay rewritten.
    std::vector<MacroEvent> stored(events.begin(), events.end());
    for (size_t i = 0; i < stored.size(); ++i) {
        stored[i].macro_id = macroId;
        // Indices follow list order, so the third event is stored with record_index 2 whatever it
        // held before.
        stored[i].record_index = static_cast<int>(i);
        stored[i].delay_time = ClampMacroDelay(stored[i].delay_time);
    }
    return database.ReplaceMacroEvents(macroId, stored);
}
