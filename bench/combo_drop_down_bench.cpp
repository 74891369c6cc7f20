// A combo box of 10 000 items on the headless display: opening its drop-down (the items
// copied into the list, the window made and painted) and closing it again, and scrolling the
// open list by one page with a press on its scroll bar's track, repainted each time.
#include <benchmark/benchmark.h>

#include <string>

#include "core/core_test_support.h"
#include "lumoui/controls/c_combo_box_list.h"
#include "lumoui/controls/c_combo_box_wnd.h"
#include "lumoui/controls/m_combo_box.h"

namespace {

using LumoUI::MComboBox;

constexpr int kItems = 10000;

// A dialog at (100, 100) with one combo box of kItems items, on a fresh headless display.
struct Setup {
    Setup() {
        display = LumoUI::UseHeadlessBackend();
        LumoUI::SetApplicationFolder(Utf8ToWide(BRIMLOW_OUT_DIR) + L"/");
        dialog.build = [this](coretest::TestDialog& d) {
            box = static_cast<MComboBox*>(
                d.CreateControl(L"MComboBox", 240, CRect(20, 20, 220, 58), L"", 1, 1));
        };
        dialog.Open();
        box->SetImage(L"img_combobox.png", MComboBox::kStates);
        for (int i = 0; i < kItems; ++i) {
            box->AddItem((L"Item " + std::to_wstring(i + 1)).c_str(), i);
        }
        LumoUI::HeadlessBackend::Pump();
    }
    ~Setup() {
        dialog.DestroyWindow();
        LumoUI::HeadlessBackend::Pump();
        LumoUI::SetApplicationFolder(L"");
    }

    LumoUI::HeadlessBackend* display = nullptr;
    coretest::TestDialog dialog;
    MComboBox* box = nullptr;
};

void OpenDropDown(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        if (!setup.box->OpenDropDown()) {
            state.SkipWithError("the drop-down cannot be made");
            break;
        }
        UpdateWindow(setup.box->GetDropDown()->GetSafeHwnd());
        state.PauseTiming();
        setup.box->CloseDropDown();
        LumoUI::HeadlessBackend::Pump();
        state.ResumeTiming();
    }
}

void PageOnTheTrack(benchmark::State& state) {
    Setup setup;
    if (!setup.box->OpenDropDown()) {
        state.SkipWithError("the drop-down cannot be made");
        return;
    }
    LumoUI::CComboBoxWnd* popup = setup.box->GetDropDown();
    LumoUI::MScroll* bar = popup->GetList()->GetScrollVertical();
    RECT window{};
    GetWindowRect(popup->GetSafeHwnd(), &window);
    const CRect track = bar->GetRect();
    const CPoint top(window.left + track.CenterPoint().x, window.top + track.top + 2);
    const CPoint bottom(window.left + track.CenterPoint().x, window.top + track.bottom - 2);
    LumoUI::HeadlessBackend::Pump();
    bool down = true;
    for (auto _ : state) {
        // Down a page until the end, then up again: every press moves the list.
        if (bar->GetThumbRect().bottom >= track.bottom) {
            down = false;
        } else if (bar->GetThumbRect().top <= track.top) {
            down = true;
        }
        setup.display->Click(down ? bottom : top);
        LumoUI::HeadlessBackend::Pump();
        UpdateWindow(popup->GetSafeHwnd());
    }
    setup.box->CloseDropDown();
}

BENCHMARK(OpenDropDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageOnTheTrack)->Unit(benchmark::kMicrosecond);

}  // namespace
