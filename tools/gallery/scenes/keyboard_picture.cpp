// The keyboard picture on both shipped keyboards, filled from their layout files as the program
// fills it, one scene per drawing mode: plain tiles; the custom key page's picture with a
// selected key, checked keys, the hovered key and its tip; the light preview halfway through a
// wave; painted keys with a rubber band; and music colours.
#include <cmath>
#include <functional>

#include "keys/keyboard_ctrl_target.h"
#include "keys/layout_reader.h"
#include "lumoui/controls/hsb_color.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "lumoui/core/toolkit_folders.h"
#include "scene.h"

using namespace LumoUI;

namespace {

struct Shipped {
    const wchar_t* title;
    const wchar_t* layout;
};
constexpr Shipped kKeyboards[] = {
    {L"Brimlow K201: 104 keys", L"brimlow_k201"},
    {L"Brimlow K102: 87 keys", L"brimlow_k102"},
};

using Pose = std::function<void(gallery::SceneWindow&, KeyboardCtrl&, const KeyLayout&)>;

// The key item of `code`; -1 when the layout has none.
int ItemOf(const KeyLayout& layout, int code) {
    for (size_t i = 0; i < layout.keys.size(); ++i) {
        if (layout.keys[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Both keyboards one below the other in drawing mode `mode` from `top` down, each then posed
// by `pose`.
void BothKeyboards(gallery::SceneWindow& scene, int mode, const Pose& pose,
                   int top = gallery::SceneWindow::kContentTop) {
    for (const Shipped& keyboard : kKeyboards) {
        KeyLayout layout;
        if (!ReadLayoutFile(GetApplicationFolder() + L"layouts/" + keyboard.layout + L".xml",
                            layout) ||
            !layout.picture) {
            scene.Problem("a shipped layout cannot be read");
            return;
        }
        scene.Caption(CRect(gallery::SceneWindow::kMargin, top, 900, top + 20), keyboard.title);
        top += 26;
        auto* picture = scene.Add<KeyboardCtrl>(L"KeyboardCtrl", CRect());
        if (picture == nullptr) {
            return;
        }
        const CSize size(layout.picture->width, layout.picture->height);
        KeyboardCtrlTarget target(*picture);
        target.ClearItem();
        target.SetRect(CRect(CPoint(gallery::SceneWindow::kMargin, top), size));
        target.SetKeyboardImage(layout.picture->image);
        target.SetWidthAndHeight(size.cx, size.cy);
        for (const KeyItem& key : layout.keys) {
            target.AddKeyItem(key.name, key.description, key.code, key.rect, key.icon);
        }
        picture->SetKeyboardCtrlMode(mode);
        pose(scene, *picture, layout);
        top += size.cy + 20;
    }
}

// The middle of a key's rectangle in the window.
CPoint KeyCentre(const KeyboardCtrl& picture, int item) {
    return picture.GetKeyRect(item).CenterPoint();
}

}  // namespace

GALLERY_SCENE(keyboard_plain, 980, 770) {
    BothKeyboards(scene, KBM_NONE, [](gallery::SceneWindow&, KeyboardCtrl&, const KeyLayout&) {});
}

GALLERY_SCENE(keyboard_custom, 980, 860) {
    BothKeyboards(
        scene, KBM_CUSTOM,
        [](gallery::SceneWindow& scene, KeyboardCtrl& picture, const KeyLayout& layout) {
            picture.SetTitle(L"Click a key to assign a function");
            picture.EnableKBTips(1);
            picture.SetSelectItem(ItemOf(layout, 0x04));  // A
            for (const int code : {0x1A, 0x16, 0x07}) {   // W, S, D
                picture.SetKeyCheck(code, 1);
            }
            const int f5 = ItemOf(layout, 0x3E);
            picture.SetTipKey(0x3E, L"Media: Play/Pause", L"Play/Pause");
            // The mouse rests on F5 of the first keyboard, whose tip shows.
            if (layout.keys.size() == 104) {
                scene.Hover(&picture, KeyCentre(picture, f5));
                scene.AfterShow([&scene, &picture, f5] {
                    CPoint pt = KeyCentre(picture, f5);
                    pt.Offset(1, 0);
                    scene.Hover(&picture, pt);
                });
            }
        },
        // Room for the tip above the first keyboard.
        gallery::SceneWindow::kContentTop + 90);
}

GALLERY_SCENE(keyboard_light_preview, 980, 770) {
    BothKeyboards(
        scene, KBM_LIGHT,
        [](gallery::SceneWindow&, KeyboardCtrl& picture, const KeyLayout& layout) {
            // One frame of a wave running left to right.
            std::vector<BYTE> frame;
            for (const KeyItem& key : layout.keys) {
                const double phase = key.rect.CenterPoint().x / 140.0;
                frame.push_back(static_cast<BYTE>(std::lround(127.5 + 127.5 * std::cos(phase))));
            }
            picture.SetLightModeData(frame.data(), static_cast<int>(frame.size()));
        });
}

GALLERY_SCENE(keyboard_user_light, 980, 770) {
    BothKeyboards(scene, KBM_USERLIGHT,
                  [](gallery::SceneWindow&, KeyboardCtrl& picture, const KeyLayout& layout) {
                      picture.SetLightModeColor(0, 0);
                      // Painted: the letter block in red, the number row in a rainbow; unlit
                      // elsewhere.
                      for (const int code : {0x14, 0x1A, 0x08, 0x15, 0x04, 0x16, 0x07, 0x09}) {
                          picture.SetKeyColor(code, RGB(255, 40, 40));
                      }
                      for (int code = 0x1E; code <= 0x27; ++code) {
                          picture.SetKeyColor(code, HsbToColorref({(code - 0x1E) * 36, 200, 200}));
                      }
                      picture.RepaintChangedKeys();
                      // The rubber band being dragged over the arrow keys.
                      picture.EnableFrameSelect(1);
                      const CRect up = picture.GetKeyRect(ItemOf(layout, 0x52));
                      const CRect right = picture.GetKeyRect(ItemOf(layout, 0x4F));
                      picture.OnRButtonDown(MK_RBUTTON, CPoint(up.left - 12, up.top - 8));
                      picture.OnMouseMove(MK_RBUTTON, CPoint(right.right + 10, right.bottom + 6));
                  });
}

GALLERY_SCENE(keyboard_music, 980, 770) {
    BothKeyboards(scene, KBM_MUSIC,
                  [](gallery::SceneWindow&, KeyboardCtrl& picture, const KeyLayout& layout) {
                      // Bars of a spectrum rising from the bottom row: hue and height by column.
                      for (const KeyItem& key : layout.keys) {
                          const int column = key.rect.CenterPoint().x / 40;
                          const int height =
                              static_cast<int>(std::lround(3.5 + 2.5 * std::sin(column / 2.5)));
                          const int row = key.rect.CenterPoint().y * 6 / layout.picture->height;
                          const bool lit = 5 - row < height;
                          picture.SetKeyColor(key.code, lit ? HsbToColorref({column * 15, 200, 200})
                                                            : RGB(10, 10, 30));
                      }
                      picture.RepaintChangedKeys();
                  });
}
