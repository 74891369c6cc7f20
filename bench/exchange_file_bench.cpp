// What exchange files cost: a full profile with its macros written and read back as a new
// profile, a long macro imported, and a hostile profile file of 100,000 keys imported.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "macros/exchange_file.h"
#include "macros/macro.h"
#include "macros/macro_exchange_file.h"
#include "os/folders.h"
#include "profiles/profile_exchange_file.h"
#include "storage/device_database.h"
#include "support/temp_folder.h"

namespace {

// Key codes 4 to 103 are used for the profile's keys; kMacroKeys of them play a macro, and each
// macro has kMacroEvents events.
constexpr int kKeys = 100;
constexpr int kMacroKeys = 16;
constexpr int kMacroEvents = 400;

// If the database does not open, the benchmark is marked skipped before its loop, and the loop
// then runs no iteration. `home` is declared before `db`, so the database is destroyed before its
// isolated home.
struct OpenDatabase {
    explicit OpenDatabase(benchmark::State& state) {
        if (!db.OpenForDevice(GetUserDataFolder(), L"BenchBoard")) {
            state.SkipWithError("database did not open");
        }
    }

    IsolatedHome home;
    DeviceDatabase db;
};

// Places codes 4 to 103 each at the position of the same number. That is the range AddFullProfile
// assigns, so every key of the exported profile has a position on import.
KeyPositionMap Layout() {
    KeyPositionMap map;
    for (int code = 4; code < 4 + kKeys; ++code) {
        map.Set(code, code);
    }
    return map;
}

// Saves one new macro whose 400 events alternate between types 2 and 3, with the same description,
// value and delay, and returns its id.
int AddMacro(DeviceDatabase& db) {
    const int id = db.InsertMacro(L"Macro 1");
    std::vector<MacroEvent> events;
    for (int i = 0; i < kMacroEvents; ++i) {
        events.push_back(
            {.type = 2 + i % 2, .desc = L"Left Shift", .value = 160, .delay_time = 31000});
    }
    SaveMacroEvents(db, id, events);
    return id;
}

// A profile of 100 keys, 16 of them playing a macro of 400 events each.
int AddFullProfile(DeviceDatabase& db) {
    const int profile = db.InsertProfile({.name = L"Profile 1"});
    for (int key = 0; key < kKeys; ++key) {
        KeyAssignment assignment{.profile = profile,
                                 .key_code = 4 + key,
                                 .macro_type = 2,
                                 .macro_value = 4 + key,
                                 .macro_desc = L"Touche"};
        // Only the first 16 keys (codes 4 to 19) play a macro, and each gets its own, so the
        // database holds 16 × 400 = 6400 events. The other 84 keep type 2 with their own code.
        if (key < kMacroKeys) {
            assignment.macro_type = 3;
            assignment.macro_value = AddMacro(db);
        }
        db.SaveKeyAssignment(assignment);
    }
    return profile;
}

void BM_ExportFullProfile(benchmark::State& state) {
    OpenDatabase open(state);
    const int profile = AddFullProfile(open.db);
    const CString path = Utf8ToWide(open.home.Folder() / "Profile 1.xml");
    // Every iteration writes the same profile to the same path, over the previous file.
    for (auto _ : state) {
        if (ExportProfileFile(open.db, profile, L"Profile 1", path) != ExchangeFileStatus::kDone) {
            state.SkipWithError("export failed");
            break;
        }
    }
}
BENCHMARK(BM_ExportFullProfile)->Unit(benchmark::kMillisecond);

void BM_ImportFullProfile(benchmark::State& state) {
    OpenDatabase open(state);
    const CString path = Utf8ToWide(open.home.Folder() / "Profile 1.xml");
    // The file is written once, before timing and unchecked; a failed export surfaces as an import
    // error in the loop.
    ExportProfileFile(open.db, AddFullProfile(open.db), L"Profile 1", path);
    const KeyPositionMap layout = Layout();
    for (auto _ : state) {
        if (ImportProfileFile(open.db, path, layout).status != ExchangeFileStatus::kDone) {
            state.SkipWithError("import failed");
            break;
        }
    }
}
BENCHMARK(BM_ImportFullProfile)->Unit(benchmark::kMillisecond);

void BM_ImportMacro400Events(benchmark::State& state) {
    OpenDatabase open(state);
    const CString path = Utf8ToWide(open.home.Folder() / "Macro 1.xml");
    // The 400-event macro is exported once; only the import is timed.
    ExportMacroFile(open.db, AddMacro(open.db), path);
    for (auto _ : state) {
        if (ImportMacroFile(open.db, path).status != ExchangeFileStatus::kDone) {
            state.SkipWithError("import failed");
            break;
        }
    }
}
BENCHMARK(BM_ImportMacro400Events)->Unit(benchmark::kMillisecond);

void BM_ImportHostileProfile100000Keys(benchmark::State& state) {
    OpenDatabase open(state);
    // The file is built by hand, so its items are not limited to the layout. For item i, the
    // fn_layer is i % 2, the key code is 4 + i % 300 and the macro value is 4 + i % 200; item 301,
    // for example, gives layer 1, code 5, value 105. Since 300 is even, the layer follows from the
    // code, so only 300 distinct keys recur about 333 times each. Most codes (104 to 303) lie
    // outside Layout().
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n<keyitems>\r\n";
    for (int i = 0; i < 100000; ++i) {
        file += "<item fn_layer=\"" + std::to_string(i % 2) + "\" key_code=\"" +
                std::to_string(4 + i % 300) + "\" macro_type=\"2\" macro_value=\"" +
                std::to_string(4 + i % 200) + "\"/>\r\n";
    }
    file += "</keyitems>\r\n</profile>\r\n";
    open.home.Folder().WriteFile("Many.xml", file);
    const CString path = Utf8ToWide(open.home.Folder() / "Many.xml");
    const KeyPositionMap layout = Layout();
    for (auto _ : state) {
        if (ImportProfileFile(open.db, path, layout).status != ExchangeFileStatus::kDone) {
            state.SkipWithError("import failed");
            break;
        }
    }
    // The generated file's size is reported beside the time so runs can be compared per byte.
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ImportHostileProfile100000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
