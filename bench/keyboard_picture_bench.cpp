// The light page's keyboard picture in the music drawing mode, as the streaming worker drives it:
// every key of the shipped 104-key keyboard takes a new colour each frame, then one repaint is
// asked for and the window's paint pass runs. Measured in a headless window of the picture's
// size (928 x 288) on the program's background skin, the picture filled from the shipped
// layout. For comparison, the same frame
// with the whole picture drawn again, and a frame in which a single key changes.
#include <benchmark/benchmark.h>

#include "keys/keyboard_ctrl_target.h"
#include "keys/layout_reader.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "lumoui/core/m_dialog.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"

namespace {

// On the program's background skin, as on the light page.
class PictureWindow : public LumoUI::MDialog {
public:
    void InitUI(CRect) override { LoadBKImage(L"main_bkg.png"); }
};

struct Bench {
    Bench() {
        LumoUI::SetApplicationFolder(Utf8ToWide(BRIMLOW_OUT_DIR) + L"/");
        LumoUI::HeadlessOptions options;
        options.framesKept = 0;  // the display's own copies are not the picture's cost
        LumoUI::UseHeadlessBackend(options);
        ReadLayoutFile(Utf8ToWide(BRIMLOW_OUT_DIR) + L"/layouts/brimlow_k201.xml", layout);
        const CSize size(layout.picture->width, layout.picture->height);
        hwnd = dlg.Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, CRect(CPoint(0, 0), size));
        picture = static_cast<LumoUI::KeyboardCtrl*>(
            dlg.CreateControl(L"KeyboardCtrl", 72, CRect(), L"", 1, 1));
        KeyboardCtrlTarget target(*picture);
        target.SetRect(CRect(CPoint(0, 0), size));
        target.SetKeyboardImage(layout.picture->image);
        target.SetWidthAndHeight(size.cx, size.cy);
        for (const KeyItem& key : layout.keys) {
            target.AddKeyItem(key.name, key.description, key.code, key.rect, key.icon);
        }
        picture->SetKeyboardCtrlMode(LumoUI::KBM_MUSIC);
        LumoUI::HeadlessBackend::Pump();
    }
    ~Bench() {
        dlg.DestroyWindow();
        LumoUI::SetApplicationFolder(L"");
    }
    // Frame `n`'s colours on every key.
    void ColourAll(int n) {
        for (size_t i = 0; i < layout.keys.size(); ++i) {
            picture->SetKeyColor(static_cast<UINT>(layout.keys[i].code),
                                 RGB(n & 0xFF, static_cast<int>(i * 2), 255 - (n & 0xFF)));
        }
    }

    KeyLayout layout;
    PictureWindow dlg;
    HWND hwnd = nullptr;
    LumoUI::KeyboardCtrl* picture = nullptr;
};

void BM_MusicFrameAllKeysChanged(benchmark::State& state) {
    Bench b;
    int n = 0;
    for (auto _ : state) {
        b.ColourAll(++n);
        b.picture->RepaintChangedKeys();
        ::UpdateWindow(b.hwnd);
    }
    state.counters["keys"] = static_cast<double>(b.layout.keys.size());
}
BENCHMARK(BM_MusicFrameAllKeysChanged)->Unit(benchmark::kMicrosecond);

void BM_MusicFrameDrawnWhole(benchmark::State& state) {
    Bench b;
    int n = 0;
    for (auto _ : state) {
        b.ColourAll(++n);
        b.picture->UpdateControl(1, 0);
        ::UpdateWindow(b.hwnd);
    }
}
BENCHMARK(BM_MusicFrameDrawnWhole)->Unit(benchmark::kMicrosecond);

void BM_MusicFrameOneKeyChanged(benchmark::State& state) {
    Bench b;
    int n = 0;
    const UINT code = static_cast<UINT>(b.layout.keys[40].code);
    for (auto _ : state) {
        ++n;
        b.picture->SetKeyColor(code, RGB(n & 0xFF, 0, 0));
        b.picture->RepaintChangedKeys();
        ::UpdateWindow(b.hwnd);
    }
}
BENCHMARK(BM_MusicFrameOneKeyChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
