// Scroll bars, vertical and horizontal: at the start, the middle and the end of their range,
// with the thumb hovered and dragged, and with a page that covers the range (nothing drawn);
// below, a panel of rows scrolled by both its bars.
#include <memory>
#include <string>

#include "caption.h"
#include "lumoui/controls/c_scroll_horizontal.h"
#include "lumoui/controls/c_scroll_vertical.h"
#include "lumoui/core/m_panel.h"
#include "scene.h"

using namespace LumoUI;

GALLERY_SCENE(scroll_bars, 760, 480) {
    const gallery::Grid grid =
        scene.Columns({L"Start", L"Middle", L"End", L"Hover", L"Dragged", L"Full page"}, 104, 160);
    const int positions[] = {0, 500, 1000, 300, 700, 0};
    for (int column = 0; column < 6; ++column) {
        const CRect cell = grid.Cell(column, 0);
        auto* vertical = scene.Adopt(std::make_unique<CScrollVertical>(
            &scene, scene.TakeId(), CRect(cell.left, cell.top, cell.left + 7, cell.bottom), 1));
        auto* horizontal = scene.Adopt(std::make_unique<CScrollHorizontal>(
            &scene, scene.TakeId(), CRect(cell.left + 16, cell.bottom - 7, cell.right, cell.bottom),
            1));
        for (MScroll* bar : {static_cast<MScroll*>(vertical), static_cast<MScroll*>(horizontal)}) {
            bar->SetScrollInfo(1000, positions[column], column == 5 ? 1000 : 0, 10);
            const CPoint onThumb = bar->GetThumbRect().CenterPoint();
            if (column == 3) {
                scene.Hover(bar, onThumb);
            } else if (column == 4) {
                bar->OnMouseMove(0, onThumb);
                bar->OnLButtonDown(MK_LBUTTON, onThumb);
            }
        }
    }

    scene.Caption(CRect(grid.At(5, 0, 0, 60), CSize(104, 20)), L"(nothing drawn)", 11);

    // A panel of 30 rows, wider and taller than itself, scrolled a third down and halfway
    // across; rows are placed in content pixels.
    const CRect area(grid.At(0, 1, 0, 24), CSize(220, 180));
    scene.Caption(CRect(grid.At(0, 1), CSize(400, 20)), L"A panel scrolled both ways");
    auto* panel = scene.Adopt(std::make_unique<MPanel>(&scene, scene.TakeId(), area, 1));
    for (int row = 0; row < 30; ++row) {
        const CRect place(area.left + 8, area.top + row * 24, area.left + 400,
                          area.top + row * 24 + 22);
        const std::wstring text = L"Row " + std::to_wstring(row + 1) +
                                  L" of a panel whose content is wider than the panel itself";
        panel->AddControl(std::make_unique<gallery::Caption>(panel, scene.TakeId(), place,
                                                             text.c_str(), 12, Color(0xFFE0E6EE)));
    }
    panel->SetVirtualHeight(30 * 24);
    panel->SetVirtualWidth(420);
    panel->GetScrollVertical()->SetScrollCurrentPos(240);
    panel->GetScrollHorizontal()->SetScrollCurrentPos(210);
}
