// The macro page's event list holding 2,000 events, scrolled by one page (its own height, 530
// pixels) at a time, as a press on the scroll bar's track does: the new position, the list's
// repaint request, and the list drawn again into the window's back buffer over the background
// it covers. In a headless 1280 x 720 window on the program's background skin, with the list
// where the macro page puts it. For comparison: the same through the window's whole paint pass
// with the headless display's presentation of the pixels (a copy that a real display does in
// its own way), the wheel's step (100 positions), and a repaint that scrolls nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "lumoui/controls/c_record_list.h"
#include "lumoui/core/m_dialog.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/win/headless/headless_backend.h"

namespace {

constexpr int kEvents = 2000;
constexpr CRect kListRect(750, 110, 1220, 640);

class PageWindow : public LumoUI::MDialog {
public:
    void InitUI(CRect) override {
        LoadBKImage(L"main_bkg.png");
        auto* page = static_cast<LumoUI::MPanel*>(GetPaintManager().AddControl(
            std::make_unique<LumoUI::MPanel>(this, 50, CRect(0, 0, 1280, 720), 1)));
        list = static_cast<LumoUI::CRecordList*>(
            page->CreateControl(L"CRecordList", 236, kListRect, L"", 1, 1));
    }
    LumoUI::CRecordList* list = nullptr;
};

struct Bench {
    Bench() {
        LumoUI::SetApplicationFolder(Utf8ToWide(BRIMLOW_OUT_DIR) + L"/");
        LumoUI::HeadlessOptions options;
        options.framesKept = 0;
        LumoUI::UseHeadlessBackend(options);
        hwnd = dlg.Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, CRect(0, 0, 1280, 720));
        const wchar_t* names[] = {L"A", L"Shift", L"Space", L"Enter", L"Ctrl", L"F5", L"Num 7"};
        for (int i = 0; i < kEvents; ++i) {
            dlg.list->AddString(names[(i / 2) % 7], i % 2 == 0 ? 2 : 3, 65 + i % 26,
                                (i * 37) % 1000);
        }
        LumoUI::HeadlessBackend::Pump();
        bar = dlg.list->GetScrollVertical();
        page = dlg.GetControl(50);
        const std::unique_ptr<LumoUI::Image> skin =
            LumoUI::MRender::LoadImageFromFile(LumoUI::GetSkinFolder() + L"main_bkg.png");
        if (skin != nullptr) {
            background = skin->GetFrame(0).Clone();
        }
        buffer = background.Clone();
    }
    ~Bench() {
        dlg.DestroyWindow();
        LumoUI::SetApplicationFolder(L"");
    }
    // The bar position whose scroll offset is `offset` pixels.
    int PositionFor(long long offset) const {
        const long long overhang =
            static_cast<long long>(kEvents) * dlg.list->GetItemHeight() - kListRect.Height();
        const long long maximum = bar->GetScrollMaxRange();
        return static_cast<int>((offset * maximum + overhang - 1) / overhang);
    }
    // The new position and the repaint request, as the bar and the wheel make them.
    void MoveTo(int position) {
        bar->SetScrollCurrentPos(position);
        dlg.list->UpdateControl(1, 0);
        bar->UpdateControl(1, 0);
    }
    // The list drawn into the back buffer over the background beneath it.
    void Draw() {
        LumoUI::HDC source(background);
        LumoUI::HDC target(buffer);
        target.BitBlt(kListRect.left, kListRect.top, kListRect.Width(), kListRect.Height(), source,
                      kListRect.left, kListRect.top);
        page->Draw(target, kListRect);
    }

    PageWindow dlg;
    HWND hwnd = nullptr;
    LumoUI::MScroll* bar = nullptr;
    LumoUI::MControl* page = nullptr;
    LumoUI::Bitmap background;
    LumoUI::Bitmap buffer;
};

// Page after page down the list, then from the top again.
template <typename Step>
void ScrollPages(benchmark::State& state, Bench& b, Step step) {
    const int pages = kEvents * b.dlg.list->GetItemHeight() / kListRect.Height() - 1;
    int page = 0;
    for (auto _ : state) {
        page = page < pages ? page + 1 : 0;
        b.MoveTo(b.PositionFor(static_cast<long long>(page) * kListRect.Height()));
        step();
    }
    state.counters["events"] = kEvents;
}

void BM_RecordListScrollOnePage(benchmark::State& state) {
    Bench b;
    ScrollPages(state, b, [&b] { b.Draw(); });
}
BENCHMARK(BM_RecordListScrollOnePage)->Unit(benchmark::kMicrosecond);

void BM_RecordListScrollOnePageShown(benchmark::State& state) {
    Bench b;
    ScrollPages(state, b, [&b] { ::UpdateWindow(b.hwnd); });
}
BENCHMARK(BM_RecordListScrollOnePageShown)->Unit(benchmark::kMicrosecond);

void BM_RecordListWheelStep(benchmark::State& state) {
    Bench b;
    const int maximum = b.bar->GetScrollMaxRange();
    int position = 0;
    for (auto _ : state) {
        position = position + 100 <= maximum ? position + 100 : 0;
        b.MoveTo(position);
        b.Draw();
    }
}
BENCHMARK(BM_RecordListWheelStep)->Unit(benchmark::kMicrosecond);

void BM_RecordListRepaintInPlace(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.dlg.list->UpdateControl(1, 0);
        b.Draw();
    }
}
BENCHMARK(BM_RecordListRepaintInPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
