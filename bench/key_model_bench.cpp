// What a keyboard switch and a language change cost: reading the shipped layout of 104 keys
// into the key model, the whole switch with its database, and one text lookup (the language
// file is read afresh for each, and a language change re-reads every text of the window).
#include <benchmark/benchmark.h>

#include "app/language.h"
#include "device/catalogue/catalogue_reader.h"
#include "device/catalogue/match_entry_collector.h"
#include "keys/key_layout_switch.h"
#include "keys/layout_reader.h"
#include "pages/language_texts.h"
#include "support/temp_folder.h"

namespace {

const CString kProgramFolder = Utf8ToWide(BRIMLOW_OUT_DIR "/");

void BM_ReadLayoutIntoModel(benchmark::State& state) {
    const CString path = LayoutFilePath(kProgramFolder, L"brimlow_k201");
    for (auto _ : state) {
        KeyLayout layout;
        ReadLayoutFile(path, layout);
        benchmark::DoNotOptimize(BuildKeyModel(KeyModel(), layout, 201, L"k", L"l"));
    }
}
BENCHMARK(BM_ReadLayoutIntoModel)->Unit(benchmark::kMicrosecond);

// Alternating between the two shipped keyboards, each with its database.
void BM_LoadLayoutForType(benchmark::State& state) {
    DeviceCatalogue catalogue;
    MatchEntryCollector entries;
    LoadCatalogue(kProgramFolder + L"config.xml", catalogue, entries);
    TempFolder data;
    DeviceDatabase database;
    KeyLayoutSwitch layouts(catalogue, database, kProgramFolder, Utf8ToWide(data.Path() + "/"));
    bool first = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layouts.LoadLayoutForType(first ? 201 : 102));
        first = !first;
    }
}
BENCHMARK(BM_LoadLayoutForType)->Unit(benchmark::kMicrosecond);

void BM_GetText(benchmark::State& state) {
    CurrentLanguage = kFrenchLanguage;
    const LanguageTexts texts(kProgramFolder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(texts.GetText(715));
    }
}
BENCHMARK(BM_GetText)->Unit(benchmark::kMicrosecond);

}  // namespace
