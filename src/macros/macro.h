// A macro with its events as the database keeps them, and the one way its events are stored
// back: in list order, numbered from 0, with every delay within 0 to 31,000 ms.
#pragma once

#include <span>
#include <vector>

#include "storage/device_database.h"
#include "storage/macro_record.h"

struct Macro {
    MacroRecord record;
    // In record_index order.
    std::vector<MacroEvent> events;

    bool operator==(const Macro&) const = default;
};

// Reads the macro and its events. False, leaving `macro` alone, when there is no such macro.
bool LoadMacro(DeviceDatabase& database, int macroId, Macro& macro);

// Replaces the macro's stored events with `events`, in one transaction: each is stored as the
// macro's with its place in the list as record_index and its delay held to 0 to 31,000 ms.
// False, with the events stored before kept, when the database refused.
bool SaveMacroEvents(DeviceDatabase& database, int macroId, std::span<const MacroEvent> events);
