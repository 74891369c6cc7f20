/*
 * Converts between a macro's options and events and the `macroinfo` and `item` elements of an
 * exchange document. WriteMacroItems writes the events exactly as they are. The two readers filter
 * and clamp every value, so what they return can be stored without further checks.
 */
#include "macros/macro_exchange_items.h"

#include "macros/exchange_values.h"
#include "macros/macro_limits.h"

namespace {

constexpr int kMinVirtualKey = 1;
constexpr int kMaxVirtualKey = 255;

// A delay type of 1, 2 or 3 passes through unchanged. Any other value, including the 0 that a
// missing attribute reads as, becomes recorded delays (1).
int ImportedDelayType(int type) {
    return type == kDelayRecorded || type == kDelayNone || type == kDelayFixed ? type
                                                                               : kDelayRecorded;
}

}  // namespace

void WriteMacroItems(XmlDocument& document, std::span<const MacroEvent> events) {
    for (const MacroEvent& event : events) {
        document.AddElement(L"item");
        document.SetAttribute(L"desc", event.desc);
        document.SetAttribute(L"type", event.type);
        document.SetAttribute(L"value", event.value);
        document.SetAttribute(L"delay_time", event.delay_time);
    }
}

MacroRecord ReadMacroOptions(const XmlDocument& document, bool present) {
    // When `present` is false, every option reads as 0. The clamps below turn that into 1 play,
    // delay type 1 and a 0 ms delay.
    const auto number = [&](const wchar_t* name) {
        return present ? ExchangeNumber(document.GetAttribute(name)) : 0;
    };
    MacroRecord record;
    record.play_times = ClampPlayTimes(number(L"times"));
    record.delay_type = ImportedDelayType(number(L"type"));
    record.delay_time = ClampMacroDelay(number(L"delaytime"));
    return record;
}

std::vector<MacroEvent> ReadMacroItems(XmlDocument& document) {
    std::vector<MacroEvent> events;
    while (document.FindElement(L"item")) {
        MacroEvent event;
        event.type = ExchangeNumber(document.GetAttribute(L"type"));
        event.value = ExchangeNumber(document.GetAttribute(L"value"));
        // The type and key are tested before the name and delay are read. For example, type 2 with
        // value 300 is skipped, and so is type 1 with value 65.
        if ((event.type != kMacroKeyPress && event.type != kMacroKeyRelease) ||
            event.value < kMinVirtualKey || event.value > kMaxVirtualKey) {
            continue;
        }
        event.desc = ExchangeText(document.GetAttribute(L"desc"));
        event.delay_time = ClampMacroDelay(ExchangeNumber(document.GetAttribute(L"delay_time")));
        events.push_back(std::move(event));
    }
    return events;
}
