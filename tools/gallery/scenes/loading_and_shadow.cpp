// The loading window at two frames of its animation, and a small dialog with its drop shadow.
#include <memory>

#include "lumoui/controls/loading_wnd.h"
#include "lumoui/core/m_dialog.h"
#include "scene.h"

using namespace LumoUI;

namespace {

// A plain dialog on the scene to cast a shadow.
class Panel : public MDialog {};

}  // namespace

// The loading windows and the dialog are kept by the scene at once, but each is only created
// inside an AfterShow callback, which uses the scene's HWND as parent and turns client points into
// screen points.
GALLERY_SCENE(loading_and_shadow, 620, 300) {
    const int top = gallery::SceneWindow::kContentTop;
    scene.Caption(CRect(20, top, 300, top + 20), L"Loading: frames 0 and 5");
    scene.Caption(CRect(320, top, 600, top + 20), L"Drop shadow: size 4, soft 10, down 5");
    for (int i = 0; i < 2; ++i) {
        auto* loading = scene.Keep(std::make_unique<LoadingWnd>());
        // The loop index is captured by value, so the first callback places frame 0 at x 20 and
        // the second places frame 5 at x 130.
        scene.AfterShow([&scene, loading, i, top] {
            loading->LoadBKImage(L"bk_prompt.png");
            loading->LoadGifImage(L"loading.gif");
            if (!loading->CreateLoading(scene.GetSafeHwnd())) {
                scene.Problem("a loading window cannot be made");
                return;
            }
            const CPoint at = scene.ToScreen(CPoint(20 + i * 110, top + 40));
            // SWP_NOSIZE makes the zero width and height ignored, and SWP_NOACTIVATE keeps the
            // scene window active while the window moves.
            loading->SetWindowPos(nullptr, at.x, at.y, 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            loading->SelectFrame(i * 5);
            // The qualified name calls LayeredTipWindow's ShowWindow rather than any version
            // LoadingWnd declares.
            loading->LayeredTipWindow::ShowWindow(SW_SHOWNOACTIVATE);
        });
    }
    auto* panel = scene.Keep(std::make_unique<Panel>());
    scene.AfterShow([&scene, panel, top] {
        const CPoint at = scene.ToScreen(CPoint(360, top + 50));
        // Create returns nullptr on failure; the rectangle is 200 by 140 at the screen point of
        // client (360, top + 50).
        if (panel->Create(scene.GetSafeHwnd(), L"Shadowed", WS_POPUP, WS_EX_NOACTIVATE,
                          CRect(at, CSize(200, 140))) == nullptr) {
            scene.Problem("the shadowed dialog cannot be made");
            return;
        }
        // Size 4, sharpness 10 and offset (0, 5) match the caption's size 4, soft 10, down 5.
        panel->SetSize(4);
        panel->SetSharpness(10);
        panel->SetPosition(0, 5);
        panel->ShowWindow(SW_SHOWNOACTIVATE);
        // The shadow is made last, after its size, sharpness and offset are set and the dialog is
        // shown.
        panel->CreateShadow(1);
    });
}
