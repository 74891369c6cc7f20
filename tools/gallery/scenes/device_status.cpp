// Device status controls: the device list with nothing connected, with one and with two
// connected models; the update button in its four states without and with the badge; battery gauges
// at several levels and charging; and the download button, sensitivity stages, level bars
// and the spin field on the rich edit.
#include <memory>

#include "lumoui/controls/battery_ctrl.h"
#include "lumoui/controls/c_device_ctrl.h"
#include "lumoui/controls/c_spin_button.h"
#include "lumoui/controls/download_button.h"
#include "lumoui/controls/dpi_control.h"
#include "lumoui/controls/m_level_ctrl.h"
#include "lumoui/controls/upgrade_button.h"
#include "scene.h"

using namespace LumoUI;

namespace {

// Four looks of a push button made by the scene itself: as made, hovered, pressed, disabled.
template <typename T>
void FourStates(gallery::SceneWindow& scene, const gallery::Grid& grid, int row,
                const wchar_t* title, void (*setUp)(T&)) {
    // Column 0 is as made, 1 hovered, 2 pressed and 3 disabled; each button is made here and
    // handed to the scene by Adopt.
    for (int column = 0; column < 4; ++column) {
        auto* button = scene.Adopt(
            std::make_unique<T>(&scene, scene.TakeId(), grid.Cell(column, row), title, 1, 1));
        // The set-up runs before the state, so hover and press act on a skinned, configured
        // button.
        setUp(*button);
        if (column == 1) {
            scene.Hover(button);
        } else if (column == 2) {
            scene.Press(button);
        } else if (column == 3) {
            button->SetEnabled(0);
        }
    }
}

}  // namespace

GALLERY_SCENE(device_list, 900, 250) {
    const gallery::Grid grid = scene.Columns(
        {L"Nothing connected", L"Connected and listed", L"Two connected"}, 270, 170, 16);
    // All three lists get the same three devices, so only the states set afterwards tell them
    // apart.
    for (int column = 0; column < 3; ++column) {
        auto* list = scene.Add<CDeviceCtrl>(L"CDeviceCtrl", grid.Cell(column, 0));
        if (list == nullptr) {
            return;
        }
        list->SetImage(L"img_device_state.png", 2);
        list->AddDevice(L"Brimlow K70", 0, 0, 201, false);
        list->AddDevice(L"Brimlow K65 Wireless", 0, 0, 202, true);
        list->AddDevice(L"Brimlow K95 with a very long model name", 0, 0, 203, true);
        // The first list keeps every device in its initial state.
        if (column == 0) {
            continue;
        }
        // Device 202 is set to state 1 from column 1 on, and 201 is added in column 2, giving the
        // two connected devices of the last heading.
        list->SetDeviceState(202, 1);
        if (column == 2) {
            list->SetDeviceState(201, 1);
        }
    }
}

GALLERY_SCENE(update_button, 760, 250) {
    const gallery::Grid grid =
        scene.Columns({L"Normal", L"Hover", L"Pressed", L"Disabled"}, 160, 38, 20);
    auto plain = [](UpgradeButton& b) { b.SetImage(L"btn_apply.png", 4); };
    // The two rows differ only in this status call.
    auto badged = [](UpgradeButton& b) {
        b.SetImage(L"btn_apply.png", 4);
        b.SetUpgradeStatus(1);
    };
    // Rows 0, 1 and 2 share the grid, so the three kinds of button line up under the same four
    // headings.
    FourStates<UpgradeButton>(scene, grid, 0, L"Update program", plain);
    FourStates<UpgradeButton>(scene, grid, 1, L"Update firmware", badged);
    FourStates<DownloadButton>(scene, grid, 2, L"Download", [](DownloadButton& b) {
        b.SetImage(L"btn_apply.png", 4);
        b.SetFrameSize(8);
        b.SetIconImage(L"icon/mode_usb.png", 1);
        b.SetDownloadProcess(45);
    });
}

GALLERY_SCENE(battery, 700, 200) {
    const gallery::Grid grid =
        scene.Columns({L"100 %", L"50 %", L"5 %", L"0 %", L"Charging at 40 %"}, 120, 24, 20);
    // The levels run parallel to the headings; only column 4 passes 1 as the second argument, the
    // "Charging" column.
    const int levels[] = {100, 50, 5, 0, 40};
    for (int column = 0; column < 5; ++column) {
        auto* battery =
            scene.Add<BatteryCtrl>(L"BatteryCtrl", CRect(grid.At(column, 0), CSize(80, 16)));
        if (battery == nullptr) {
            return;
        }
        battery->SetImage(L"icon/icon_battery_bkg.png", 1);
        battery->SetBatteryIcon(L"icon/icon_batteryvalue.png", L"icon/icon_charge.png");
        battery->SetFontWidth(10);
        battery->SetBatteryInfo(levels[column], column == 4 ? 1 : 0);
    }
    scene.Caption(CRect(grid.At(0, 1), CSize(600, 16)),
                  L"Level bars: 25 %, 75 %, disabled, without an image", 11);
    for (int column = 0; column < 4; ++column) {
        // The bars sit 24 below the origin of row 1, which leaves room for the caption placed at
        // that origin.
        auto* level =
            scene.Add<MLevelCtrl>(L"MLevelCtrl", CRect(grid.At(column, 1, 0, 24), CSize(100, 12)));
        if (level == nullptr) {
            return;
        }
        // As the caption says, column 0 is at 25, the rest at 75, column 2 is disabled and column
        // 3 has no image.
        if (column != 3) {
            level->SetImage(L"img_slider_back.png", 1);
        }
        level->SetLevelValue(column == 0 ? 25 : 75);
        level->SetEnabled(column == 2 ? 0 : 1);
    }
}

GALLERY_SCENE(stages_and_spin, 700, 230) {
    const gallery::Grid grid =
        scene.Columns({L"Normal", L"Hover", L"Checked", L"Disabled"}, 140, 32, 24);
    const COLORREF colours[] = {RGB(255, 60, 60), RGB(60, 220, 90), RGB(60, 140, 255),
                                RGB(255, 200, 0)};
    const int values[] = {400, 800, 1600, 3200};
    for (int column = 0; column < 4; ++column) {
        auto* stage = scene.Adopt(std::make_unique<DPIControl>(
            &scene, scene.TakeId(), CRect(grid.At(column, 0), CSize(110, 32)), 1, 1));
        stage->SetColor(colours[column]);
        stage->SetDPIValue(values[column]);
        // All four stages share one group, and only column 2 is checked.
        stage->SetGroupName(L"stages");
        if (column == 1) {
            scene.Hover(stage);
        } else if (column == 2) {
            stage->SetCheck(1);
        } else if (column == 3) {
            stage->SetEnabled(0);
        }
    }
    // The pointers are kept so that the last field can be disabled and the second focused after
    // the loop.
    CSpinButton* spins[4] = {};
    for (int column = 0; column < 4; ++column) {
        spins[column] =
            scene.Add<CSpinButton>(L"CSpinButton", CRect(grid.At(column, 1), CSize(70, 26)));
        if (spins[column] == nullptr) {
            return;
        }
        spins[column]->SetImage(L"img_edit.png", 4);
        // The values are 25, 50 and 75 for columns 0 to 2, and 100 for column 3.
        spins[column]->SetValue(column == 3 ? 100 : 25 * (column + 1));
    }
    spins[3]->SetEnabled(0);
    scene.Caption(CRect(grid.At(0, 2), CSize(600, 16)),
                  L"Spin fields on the rich edit: 25, 50 being typed in, 75, disabled at 100", 11);
    CSpinButton* typing = spins[1];
    // The callback holds the scene by reference, so the scene must still exist when it runs.
    scene.AfterShow([&scene, typing] { scene.Focus(typing); });
}
