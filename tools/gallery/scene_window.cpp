/*
 * The window behind each gallery scene. Open creates a visible pop-up of the scene's size; InitUI
 * loads the framed background, adopts a white heading with the scene's name and then hands the
 * window to the scene's build function. Every control made through MakeControl, Caption or the
 * heading takes its identifier from the shared counter nextId_, so no two clash. The posing
 * helpers call a control's mouse handlers directly instead of going through the window's messages.
 * Work queued with AfterShow waits until RunAfterShow is called after the window is shown; Escape
 * closes the window and PostNcDestroy reports that through onGone.
 */
#include "caption.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/win/win_api.h"
#include "scene.h"

namespace gallery {

using namespace LumoUI;

namespace {

constexpr Color kHeadingColor{0xFFFFFFFF};
constexpr Color kCaptionColor{0xFF9AA7B8};
constexpr int kHeadingSize = 16;
constexpr int kBackgroundCorner = 8;

}  // namespace

// Only copies the scene's description; no window exists until Open.
SceneWindow::SceneWindow(const SceneInfo& info) : info_(info) {}

// IsWindow is checked as well as the handle, so a window that is already gone (closed with Escape,
// or destroyed by the renderer) is not destroyed a second time.
SceneWindow::~SceneWindow() {
    // The window (and the pop-ups it owns) goes before what the scene kept for it.
    if (GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd())) {
        DestroyWindow();
    }
}

bool SceneWindow::Open(CPoint topLeft) {
    // The name is widened one char at a time, which is exact for the letters, digits and '_' a
    // scene name is made of.
    const CString title = L"Gallery: " + CString(info_.name.begin(), info_.name.end());
    // WS_VISIBLE shows the window on creation; false only when Create yields no window.
    return Create(nullptr, title.c_str(), WS_POPUP | WS_VISIBLE, 0,
                  CRect(topLeft, CSize(info_.width, info_.height))) != nullptr;
}

// The queue is swapped out before it runs, so a second call repeats nothing, and work that a step
// queues waits for the next call.
void SceneWindow::RunAfterShow() {
    std::vector<std::function<void()>> work;
    work.swap(afterShow_);
    for (const auto& step : work) {
        step();
    }
}

// The heading spans y 10 to 36, above kContentTop (48), and takes the first identifier, 100, so
// the scene's first control gets 101.
void SceneWindow::InitUI(CRect client) {
    LoadBKImage(L"main_bkg.png");
    SetBackMode(BackModeFrame, kBackgroundCorner);
    const CString name(info_.name.begin(), info_.name.end());
    Adopt(std::make_unique<gallery::Caption>(this, nextId_++,
                                             CRect(kMargin, 10, client.right - kMargin, 36),
                                             name.c_str(), kHeadingSize, kHeadingColor));
    // With no build function the window shows only its heading.
    if (info_.build != nullptr) {
        info_.build(*this);
    }
}

LRESULT SceneWindow::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    // DoClose is called, but the key still goes on to the dialog's own handling.
    if (msg == WM_KEYDOWN && wparam == VK_ESCAPE) {
        DoClose();
    }
    return MDialog::OnWindowMessage(msg, wparam, lparam);
}

// Render never sets onGone; in Show it counts the window down and quits the message loop after the
// last one.
void SceneWindow::PostNcDestroy() {
    if (onGone) {
        onGone();
    }
}

MControl* SceneWindow::MakeControl(const wchar_t* className, CRect rect, const wchar_t* text,
                                   int visible, int enabled) {
    // The identifier is used up even when the factory makes nothing, so identifiers can skip.
    MControl* control = CreateControl(className, nextId_++, rect, text, visible, enabled);
    if (control == nullptr) {
        Problem("the factory makes no " + Narrow(className));
    }
    return control;
}

std::string SceneWindow::Narrow(const wchar_t* text) {
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text) {
        narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    }
    return narrow;
}

MControl* SceneWindow::Caption(CRect rect, const wchar_t* text, int size) {
    return Adopt(
        std::make_unique<gallery::Caption>(this, nextId_++, rect, text, size, kCaptionColor));
}

// Example: three titles, width 150, cellHeight 40: captions at x 20, 186 and 352, y 48 to 68; the
// grid starts at (20, 76), so Cell(1, 0) is (186, 76)-(336, 116).
Grid SceneWindow::Columns(std::initializer_list<const wchar_t*> titles, int width, int cellHeight,
                          int rowGap) {
    constexpr int kColumnGap = 16;
    constexpr int kTitleHeight = 20;
    int x = kMargin;
    for (const wchar_t* title : titles) {
        Caption(CRect(x, kContentTop, x + width, kContentTop + kTitleHeight), title);
        x += width + kColumnGap;
    }
    return Grid{CPoint(kMargin, kContentTop + kTitleHeight + 8), CSize(width, cellHeight),
                CSize(kColumnGap, rowGap)};
}

void SceneWindow::Hover(MControl* control) {
    if (control != nullptr) {
        Hover(control, control->GetRect().CenterPoint());
    }
}

void SceneWindow::Hover(MControl* control, CPoint pt) {
    if (control != nullptr) {
        control->OnMouseMove(0, pt);
    }
}

// The move comes first so the control sees the pointer over it before the button goes down; no
// button-up follows, so the control stays in its pressed look.
void SceneWindow::Press(MControl* control) {
    if (control != nullptr) {
        const CPoint centre = control->GetRect().CenterPoint();
        control->OnMouseMove(MK_LBUTTON, centre);
        control->OnLButtonDown(MK_LBUTTON, centre);
    }
}

void SceneWindow::Focus(MControl* control) {
    SetFocusControl(control);
}

// Needs the created window, which is why scenes call it from AfterShow work.
CPoint SceneWindow::ToScreen(CPoint client) const {
    POINT pt{client.x, client.y};
    ClientToScreen(&pt);
    return CPoint(pt.x, pt.y);
}

}  // namespace gallery
