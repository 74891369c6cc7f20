// Filled areas: opaque with and without a frame, and transparency gradients in both
// directions over the background.
#include "lumoui/core/c_area.h"
#include "scene.h"

using LumoUI::CArea;

// Rows are 36 apart so the name caption under each row fits: row 0 runs y 76 to 166, its caption
// sits at 170 to 186, and row 1 starts at 202.
GALLERY_SCENE(area, 760, 330) {
    const gallery::Grid grid = scene.Columns(
        {L"Opaque", L"Framed", L"Down 0 to 80 %", L"Across 0 to 80 %", L"80 %"}, 128, 90, 36);
    struct Look {
        COLORREF fill;
        const wchar_t* name;
    };
    const Look looks[] = {{RGB(16, 168, 253), L"selection blue"}, {RGB(40, 48, 60), L"panel grey"}};
    for (int row = 0; row < 2; ++row) {
        const Look& look = looks[row];
        auto* opaque = scene.Add<CArea>(L"CArea", grid.Cell(0, row));
        auto* framed = scene.Add<CArea>(L"CArea", grid.Cell(1, row));
        auto* down = scene.Add<CArea>(L"CArea", grid.Cell(2, row));
        auto* across = scene.Add<CArea>(L"CArea", grid.Cell(3, row));
        auto* even = scene.Add<CArea>(L"CArea", grid.Cell(4, row));
        if (opaque == nullptr || framed == nullptr || down == nullptr || across == nullptr ||
            even == nullptr) {
            // One missing area ends the scene; Add has already noted the problem.
            return;
        }
        opaque->SetTransparent(0, 0, look.fill);
        framed->SetTransparent(0, 0, look.fill);
        framed->SetFrame(1, LumoUI::Color(0xFFFFFFFF));
        // The columns differ only in the two values given before the fill (0/0, 0/80, 80/80) and,
        // for the fourth, the direction set first.
        down->SetTransparent(0, 80, look.fill);
        across->SetDirection(0);
        across->SetTransparent(0, 80, look.fill);
        even->SetTransparent(80, 80, look.fill);
        // Four pixels below the row's cells, from the left margin.
        const CPoint below = grid.At(0, row, 0, grid.cell.cy + 4);
        scene.Caption(CRect(below, CSize(300, 16)), look.name, 11);
    }
}
