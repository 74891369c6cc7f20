// Animated pictures: single frames of the loading animation at several sizes, one that plays,
// a picture of one frame, and one whose image is missing.
#include "lumoui/core/c_gif_picture.h"
#include "scene.h"

using LumoUI::CGifPicture;

GALLERY_SCENE(gif_picture, 760, 230) {
    const gallery::Grid grid = scene.Columns(
        {L"Frame 0", L"Frame 3", L"Frame 8", L"Stretched", L"Playing", L"One frame", L"Missing"},
        90, 90);
    // These frame numbers go to the first three columns in order.
    const int frames[] = {0, 3, 8};
    for (int i = 0; i < 3; ++i) {
        if (auto* picture = scene.Add<CGifPicture>(L"CGifPicture", grid.Cell(i, 0))) {
            picture->SetImage(L"loading.gif", 0);
            picture->SelectActiveFrame(frames[i]);
        }
    }
    if (auto* stretched = scene.Add<CGifPicture>(
            L"CGifPicture", CRect(grid.At(3, 0), CSize(grid.cell.cx, grid.cell.cy / 2)))) {
        stretched->SetImage(L"loading.gif", 0);
    }
    if (auto* playing = scene.Add<CGifPicture>(L"CGifPicture", grid.Cell(4, 0))) {
        playing->SetImage(L"loading.gif", 0);
        // The picture gets a timer entry and a run state, and the scene's timer is then set to 10
        // ms.
        playing->AddMTimer();
        playing->SetRunState(1, 0);
        scene.SetMTimer(10);
    }
    if (auto* single =
            scene.Add<CGifPicture>(L"CGifPicture", CRect(grid.At(5, 0, 0, 29), CSize(90, 32)))) {
        single->SetImage(L"icon/icon_keyboard.png", 0);
    }
    if (auto* missing = scene.Add<CGifPicture>(L"CGifPicture", grid.Cell(6, 0))) {
        // No file by this name ships, so this picture shows how a missing image draws.
        missing->SetImage(L"no_such_picture.gif", 0);
    }
    scene.Caption(CRect(grid.At(0, 1), CSize(700, 16)),
                  L"The playing picture advances a frame every fifth tick of the 10 ms timer.", 11);
}
