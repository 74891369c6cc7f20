// Tip windows: key tips over a key (three lines, empty and long lines) and speech bubbles on
// every side of their anchor, with one line and several.
#include <memory>

#include "lumoui/controls/c_keyboard_tips.h"
#include "lumoui/controls/m_air_bladder.h"
#include "lumoui/core/c_area.h"
#include "scene.h"

using namespace LumoUI;

namespace {

// A key-sized area with a tip above the middle of its top edge.
void KeyWithTip(gallery::SceneWindow& scene, CRect key, const wchar_t* line1, const wchar_t* line2,
                const wchar_t* line3) {
    // If the area cannot be added, only the key's outline is skipped; the tip is still made.
    if (auto* area = scene.Add<CArea>(L"CArea", key)) {
        area->SetTransparent(0, 0, RGB(40, 48, 60));
        area->SetFrame(1, Color(0xFF10A8FD));
    }
    // The tip is kept by the scene now and created in the callback, where the scene's HWND exists.
    auto* tips = scene.Keep(std::make_unique<CKeyboardTips>());
    // The line pointers are captured as they are; the callers pass string literals, which live for
    // the whole program.
    scene.AfterShow([&scene, tips, key, line1, line2, line3] {
        if (!tips->CreateTip(scene.GetSafeHwnd())) {
            scene.Problem("a key tip cannot be made");
            return;
        }
        // The anchor is the middle of the key's top edge, so key (110, 190, 170, 240) anchors at
        // (140, 190) before conversion to screen.
        const CPoint anchor = scene.ToScreen(CPoint((key.left + key.right) / 2, key.top));
        tips->SetAirBladderMsg(line1, line2, line3, POINT{anchor.x, anchor.y});
        tips->ShowWindow(SW_SHOW);
    });
}

// A 6 by 6 dot marks the anchor; for anchor (40, 340) it covers (37, 337) to (43, 343).
void Bubble(gallery::SceneWindow& scene, CPoint anchor, const wchar_t* text, AIRBLADDER_MODE mode) {
    if (auto* dot = scene.Add<CArea>(
            L"CArea", CRect(anchor.x - 3, anchor.y - 3, anchor.x + 3, anchor.y + 3))) {
        dot->SetTransparent(0, 0, RGB(16, 168, 253));
    }
    auto* bubble = scene.Keep(std::make_unique<MAirBladder>());
    scene.AfterShow([&scene, bubble, anchor, text, mode] {
        if (!bubble->CreateBubble(scene.GetSafeHwnd())) {
            scene.Problem("a speech bubble cannot be made");
            return;
        }
        // The bubble gets its anchor in screen coordinates, with AIRBLADDER_STAY and the side
        // given by mode.
        bubble->SetAirBladderMsg(text, scene.ToScreen(anchor), AIRBLADDER_STAY, mode);
        bubble->ShowAirBladder(1, 0);
    });
}

}  // namespace

GALLERY_SCENE(tips, 900, 470) {
    const int top = gallery::SceneWindow::kContentTop;
    scene.Caption(CRect(20, top, 860, top + 20),
                  L"Key tips: three lines, empty second and third lines, long lines");
    KeyWithTip(scene, CRect(110, 190, 170, 240), L"F1", L"Media", L"Play/Pause");
    KeyWithTip(scene, CRect(350, 190, 410, 240), L"Caps Lock", L"", L"");
    KeyWithTip(scene, CRect(590, 190, 650, 240), L"Right Shift",
               L"Macro: copy the selected text and paste it", L"Type text: hello, world");
    scene.Caption(CRect(20, 270, 860, 290), L"Speech bubbles: right, left, below; several lines");
    Bubble(scene, CPoint(40, 340), L"Saved", AIRBLADDER_RIGHT);
    Bubble(scene, CPoint(420, 340), L"Profile exported", AIRBLADDER_LEFT);
    // The newlines split this text into three lines of the bubble.
    Bubble(scene, CPoint(560, 320), L"First line\nA second, longer line\nThird", AIRBLADDER_BELOW);
}
