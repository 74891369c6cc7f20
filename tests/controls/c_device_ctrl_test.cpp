// The device list: rows drawn only while a model is connected, connected rows first, a click
// reporting the row's index in the list and its device type, and state changes from another
// thread while the window draws.
#include <atomic>
#include <thread>

#include "controls_test_support.h"
#include "lumoui/controls/c_device_ctrl.h"

namespace controlstest {
namespace {

using LumoUI::CDeviceCtrl;

// A 200 by 170 list.
const CRect kList(20, 20, 220, 190);

class DeviceCtrlTest : public ControlsTest {
protected:
    // A two-frame strip of 40 by 38 rows: frame 1 for a connected row, frame 0 for one in state 2.
    void SetUp() override {
        ControlsTest::SetUp();
        WriteStrip("rows.png", 2, 40, 38);
        hwnd = dlg.Open();
        list = static_cast<CDeviceCtrl*>(dlg.CreateControl(L"CDeviceCtrl", 56, kList, L"", 1, 1));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->SetImage(L"rows.png", 2), 1);
    }
    void ClickAt(int x, int y) {
        // A second between clicks keeps each from pairing with the previous one as a double click.
        display->AdvanceTime(1000);
        display->MoveMouse(Screen(x, y));
        display->Click(Screen(x, y));
        Pump();
    }
    // The frame shown at the left end of the row that starts `top` pixels into the list.
    ARGB RowAt(int top) { return At(hwnd, kList.left + 4, kList.top + top + 19); }

    TestDialog dlg;
    HWND hwnd = nullptr;
    CDeviceCtrl* list = nullptr;
};

// With no connected model, nothing is drawn, a click notifies nothing and the current type stays
// 0.
TEST_F(DeviceCtrlTest, NothingIsShownOrSelectableUntilAModelIsConnected) {
    EXPECT_TRUE(Ink(Shown(hwnd), kList, kBackground).IsRectEmpty()) << "empty list";
    ClickAt(60, 39);
    EXPECT_TRUE(dlg.notes.empty());
    EXPECT_EQ(list->GetCurDeviceType(), 0);

    list->AddDevice(L"K70", 0, 0, 201, true);
    list->AddDevice(L"K65", 0, 0, 202, true);
    EXPECT_TRUE(Ink(Shown(hwnd), kList, kBackground).IsRectEmpty())
        << "listed models alone are not shown";
    ClickAt(60, 39);
    EXPECT_TRUE(dlg.notes.empty());
    EXPECT_EQ(list->GetCurDeviceType(), 0);

    list->SetDeviceState(999, 1);  // a type no row has
    EXPECT_EQ(list->GetConnectedCount(), 0);
    EXPECT_EQ(list->GetCurDeviceType(), 0);
    EXPECT_TRUE(Ink(Shown(hwnd), kList, kBackground).IsRectEmpty());
}

TEST_F(DeviceCtrlTest, ConnectedRowsComeFirstAndAClickReportsTheRowInTheList) {
    list->AddDevice(L"K70", 0, 0, 201, true);
    list->AddDevice(L"K65", 0, 0, 202, true);
    list->AddDevice(L"K95", 0, 0, 203, false);
    // A second row of type 202.
    list->AddDevice(L"K65 again", 0, 0, 202, true);
    list->ResetAllState();
    list->SetDeviceState(202, 1);
    EXPECT_EQ(list->GetConnectedCount(), 1);
    CDeviceCtrl::Device second;
    ASSERT_TRUE(list->GetDevice(1, &second));
    CDeviceCtrl::Device fourth;
    ASSERT_TRUE(list->GetDevice(3, &fourth));
    EXPECT_EQ(second.state, CDeviceCtrl::kConnected);
    // SetDeviceState changes only the first row of type 202, index 1.
    EXPECT_EQ(fourth.state, CDeviceCtrl::kAbsent) << "only the first row of a type changes";
    EXPECT_EQ(list->GetCurDeviceType(), 202);
    // The connected row is drawn first though it is the second entry.
    EXPECT_TRUE(SameColor(RowAt(0), kFrameColors[1])) << "the one connected row, at the top";
    EXPECT_TRUE(SameColor(RowAt(50), kBackground)) << "absent rows are not drawn";

    // Rows in state 2 are drawn after the connected one, in list order: 201 at 50, 203 at 100; the
    // absent fourth entry leaves 150 empty.
    list->SetDeviceState(201, 2);
    list->SetDeviceState(203, 2);
    EXPECT_TRUE(SameColor(RowAt(0), kFrameColors[1]));
    EXPECT_TRUE(SameColor(RowAt(50), kFrameColors[0]));
    EXPECT_TRUE(SameColor(RowAt(100), kFrameColors[0]));
    EXPECT_TRUE(SameColor(RowAt(150), kBackground));

    // The third row on the screen is the third entry of the list (index 2), type 203.
    ClickAt(100, 20 + 100 + 10);
    ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_PRESSED}));
    EXPECT_EQ(dlg.notes[0].id, 56u);
    // wparam carries the list index 2, not the screen position.
    EXPECT_EQ(dlg.notes[0].wparam, 2u);
    EXPECT_EQ(list->GetCurDeviceType(), 203);
    EXPECT_EQ(display->Cursor(), LoadCursorW(nullptr, IDC_HAND));
    ClickAt(100, 20 + 50 + 10);
    EXPECT_EQ(dlg.notes.back().wparam, 0u) << "the second row shown is the first entry";
    EXPECT_EQ(list->GetCurDeviceType(), 201);

    dlg.notes.clear();
    // 20 + 38 + 6 = 64 falls in the gap between the first row, which ends at 58, and the second,
    // which starts at 70.
    ClickAt(100, 20 + 38 + 6);  // between two rows
    EXPECT_TRUE(dlg.notes.empty());
    EXPECT_EQ(display->Cursor(), LoadCursorW(nullptr, IDC_ARROW));

    // Every row is reset, so nothing is drawn and the current type returns to 0.
    list->ResetAllState();
    EXPECT_EQ(list->GetCurDeviceType(), 0) << "nothing is connected any more";
    EXPECT_TRUE(Ink(Shown(hwnd), kList, kBackground).IsRectEmpty());
    ClickAt(100, 30);
    EXPECT_TRUE(dlg.notes.empty()) << "rows gone from the screen are not clicked";

    list->SetDeviceState(202, 1);
    // ClearList removes every row and resets the current type even though a row was just
    // connected.
    list->ClearList();
    EXPECT_EQ(list->GetDeviceCount(), 0);
    EXPECT_EQ(list->GetCurDeviceType(), 0);
}

// Six types, 200 to 205; the worker connects each in turn while the window thread keeps drawing
// and hit-testing.
TEST_F(DeviceCtrlTest, AWorkerThreadMayChangeStatesWhileTheWindowDraws) {
    for (int type = 0; type < 6; ++type) {
        list->AddDevice(L"Model", 0, 0, 200 + type, true);
    }
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int round = 0; round < 300; ++round) {
            list->ResetAllState();
            // round % 6 cycles through all six types.
            list->SetDeviceState(200 + round % 6, 1);
            list->GetCurDeviceType();
        }
        list->ResetAllState();
        list->SetDeviceState(203, 1);
        done = true;
    });
    while (!done) {
        Shown(hwnd);
        list->OnControlMouseMove(0, CPoint(60, 30));
    }
    worker.join();
    // Only the worker's final state counts: type 203, alone connected, drawn at the top.
    EXPECT_EQ(list->GetCurDeviceType(), 203);
    EXPECT_TRUE(SameColor(RowAt(0), kFrameColors[1]));
    EXPECT_TRUE(SameColor(RowAt(50), kBackground)) << "one connected row only";
}

}  // namespace
}  // namespace controlstest
