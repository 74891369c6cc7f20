// A keystroke in an edit window: a character typed and taken out again, each followed by the
// repaint the user sees, in a single-line field and in a multi-line one that wraps its lines,
// for texts of 10 to 10 000 characters. This is the cost of relaying out the text on every
// change.
#include <benchmark/benchmark.h>

#include "lumoui/gfx/font.h"
#include "lumoui/win/headless/headless_backend.h"
#include "lumoui/win/win_api.h"

namespace {

void Keystroke(benchmark::State& state, DWORD style, int width, int height) {
    LumoUI::UseHeadlessBackend();
    const LumoUI::Font font(L"DejaVu Sans", 13.0f);
    const HWND edit = CreateWindowExW(0, L"Edit", L"", WS_POPUP | WS_VISIBLE | style, 0, 0, width,
                                      height, nullptr, nullptr, nullptr, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(&font), 0);
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    const CString text(static_cast<size_t>(state.range(0)), L'w');
    CString words;
    for (size_t i = 0; i < text.size(); ++i) {
        words += i % 7 == 6 ? L' ' : L'w';
    }
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(words.c_str()));
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, words.size(), words.size());
    UpdateWindow(edit);
    for (auto _ : state) {
        SendMessageW(edit, WM_CHAR, L'x', 0);
        UpdateWindow(edit);
        SendMessageW(edit, WM_KEYDOWN, VK_BACK, 0);
        UpdateWindow(edit);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    DestroyWindow(edit);
    LumoUI::HeadlessBackend::Pump();
}

void SingleLine(benchmark::State& state) {
    Keystroke(state, ES_AUTOHSCROLL, 200, 24);
}

void MultiLine(benchmark::State& state) {
    Keystroke(state, ES_MULTILINE, 400, 300);
}

BENCHMARK(SingleLine)->Arg(10)->Arg(120)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MultiLine)->Arg(120)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
