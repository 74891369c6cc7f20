// Reads arbitrary bytes as a macro exchange file and as a profile exchange file. Whatever the
// file says, everything an import would store stays inside its ranges: options, events, texts
// and keys, each key once per layer, every macro key playing a macro the file brings and every
// macro brought played by a key.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "fuzz/fuzz_file.h"
#include "macros/exchange_values.h"
#include "macros/macro_file_reader.h"
#include "profiles/imported_assignment.h"
#include "profiles/profile_file_reader.h"

namespace {

// Aborting makes the fuzzer record the input that broke a rule.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Within the length limit, a character passes only if it is at least 0x20, outside 0x7F to 0x9F
// and the surrogate range 0xD800 to 0xDFFF, and at most 0x10FFFF. A tab (0x09) fails.
void CheckText(const CString& text) {
    Check(text.size() <= kMaxExchangeTextLength);
    for (const wchar_t c : text) {
        const auto value = static_cast<uint32_t>(c);
        Check(value >= 0x20 && !(value >= 0x7F && value <= 0x9F) && value <= 0x10FFFF &&
              !(value >= 0xD800 && value <= 0xDFFF));
    }
}

void CheckMacro(const MacroRecord& record, const std::vector<MacroEvent>& events) {
    Check(record.play_times >= 1 && record.play_times <= 99);
    Check(record.delay_type >= 1 && record.delay_type <= 3);
    Check(record.delay_time >= 0 && record.delay_time <= 31000);
    // An imported macro carries no links and no loop type, so both must be zero.
    Check(record.link_count == 0 && record.loop_type == 0);
    CheckText(record.name);
    for (const MacroEvent& event : events) {
        Check(event.type == kMacroKeyPress || event.type == kMacroKeyRelease);
        Check(event.value >= 1 && event.value <= 255);
        Check(event.delay_time >= 0 && event.delay_time <= 31000);
        CheckText(event.desc);
    }
}

// Codes 4 to 101 sit at the position of the same number and code 175 at 102. The map is built on
// the first call and shared by the reader and the checks.
const KeyPositionMap& Layout() {
    static const KeyPositionMap layout = [] {
        KeyPositionMap map;
        for (int code = 4; code <= 101; ++code) {
            map.Set(code, code);
        }
        map.Set(175, 102);
        return map;
    }();
    return layout;
}

void CheckProfile(const ProfileFileContents& contents) {
    CheckText(contents.name);
    std::set<int> brought;
    for (const FileMacro& macro : contents.macros) {
        // Each macro's file id appears once, so a repeated id fails the insert.
        Check(brought.insert(macro.fileId).second);
        CheckMacro(macro.record, macro.events);
    }
    std::set<std::pair<int, int>> keys;
    std::set<int> played;
    for (const KeyAssignment& key : contents.keys) {
        KeyAssignment again = key;
        // The reader stores keys already normalized, so normalizing again must succeed and change
        // nothing.
        Check(NormalizeImportedAssignment(again, Layout()) && again == key);
        // Each key code is assigned once per layer.
        Check(keys.insert({key.fn_layer, key.key_code}).second);
        CheckText(key.layout_desc);
        CheckText(key.macro_desc);
        if (key.macro_type == kMacroFunctionType) {
            Check(brought.contains(key.macro_value));
            played.insert(key.macro_value);
        }
    }
    // The check above makes the played ids a subset of the brought ones, so equality also means no
    // brought macro goes unplayed.
    Check(played == brought);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both readers get the same bytes, and each result is checked only when its reader reports the
    // file done.
    const std::string& path = WriteFuzzFile(std::string(reinterpret_cast<const char*>(data), size));
    Macro macro;
    if (ReadMacroFile(Utf8ToWide(path), macro) == ExchangeFileStatus::kDone) {
        CheckMacro(macro.record, macro.events);
    }
    ProfileFileContents contents;
    if (ReadProfileFile(Utf8ToWide(path), Layout(), contents) == ExchangeFileStatus::kDone) {
        CheckProfile(contents);
    }
    return 0;
}
