// Scroll bars, vertical and horizontal, at the start, the middle and the end of their range.
#include <memory>

#include "lumoui/controls/c_scroll_horizontal.h"
#include "lumoui/controls/c_scroll_vertical.h"
#include "scene.h"

using namespace LumoUI;

GALLERY_SCENE(scroll_bars, 520, 300) {
    const gallery::Grid grid = scene.Columns({L"Start", L"Middle", L"End"}, 120, 160);
    const int positions[] = {0, 500, 1000};
    for (int column = 0; column < 3; ++column) {
        const CRect cell = grid.Cell(column, 0);
        auto* vertical = scene.Adopt(std::make_unique<CScrollVertical>(
            &scene, scene.TakeId(), CRect(cell.left, cell.top, cell.left + 7, cell.bottom), 1));
        auto* horizontal = scene.Adopt(std::make_unique<CScrollHorizontal>(
            &scene, scene.TakeId(), CRect(cell.left + 16, cell.bottom - 7, cell.right, cell.bottom),
            1));
        for (MScroll* bar : {static_cast<MScroll*>(vertical), static_cast<MScroll*>(horizontal)}) {
            bar->SetScrollInfo(1000, positions[column], 0, 10);
        }
    }
}
