// The keyboard picture on the shipped keyboard pictures, filled from the shipped layouts as the
// program fills it: keys found where the pictures show them, selection and checks, the rubber
// band, per-key colours drawn in place (also while another thread sets them), key tips, light
// preview frames, and what it does with input that names no key.
#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "controls_test_support.h"
#include "keys/keyboard_ctrl_target.h"
#include "keys/layout_reader.h"
#include "lumoui/controls/keyboard_ctrl.h"
#include "skinned_controls_test.h"

namespace controlstest {
namespace {

using LumoUI::HeadlessImage;
using LumoUI::KEY_INFO;
using LumoUI::KeyboardCtrl;
using LumoUI::MouseButton;

constexpr UINT kPictureId = 67;
// Where the picture sits in the test window (client pixels; the window's client area starts
// at (100, 100) on the screen).
constexpr CPoint kPlace(16, 12);
constexpr ARGB kMarkRed = 0xFFFF0000;
constexpr ARGB kBandGreen = 0xFF4CFF29;

KeyLayout ShippedLayout(const char* name) {
    KeyLayout layout;
    EXPECT_TRUE(ReadLayoutFile(
        Utf8ToWide(std::string(BRIMLOW_OUT_DIR) + "/layouts/" + name + ".xml"), layout))
        << name;
    return layout;
}

CPoint Moved(CPoint pt, int dx, int dy) {
    return CPoint(pt.x + dx, pt.y + dy);
}

// The smallest rectangle holding every pixel of `area` that is not `background`.
CRect Ink(const HeadlessImage& image, CRect area, ARGB background) {
    CRect box;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!coretest::NearColor(image.Color(x, y) | 0xFF000000, background | 0xFF000000,
                                     false)) {
                box.UnionRect(box, CRect(x, y, x + 1, y + 1));
            }
        }
    }
    return box;
}

bool Near(ARGB a, ARGB b) {
    return coretest::NearColor(a | 0xFF000000, b | 0xFF000000, false);
}

class KeyboardCtrlTest : public SkinnedControlsTest {
protected:
    // Opens a window that holds the picture of `layoutName` and fills the picture from the
    // layout the way the layout switch does.
    void Open(const char* layoutName) {
        layout = ShippedLayout(layoutName);
        ASSERT_TRUE(layout.picture.has_value());
        const CSize size(layout.picture->width, layout.picture->height);
        hwnd = dlg.Create(
            nullptr, L"Keyboard", WS_POPUP | WS_VISIBLE, 0,
            CRect(100, 100, 100 + size.cx + 2 * kPlace.x, 100 + size.cy + 2 * kPlace.y + 40));
        Pump();
        picture = dynamic_cast<KeyboardCtrl*>(
            dlg.CreateControl(L"KeyboardCtrl", kPictureId, CRect(), L"", 1, 1));
        ASSERT_NE(picture, nullptr);
        KeyboardCtrlTarget target(*picture);
        target.ClearItem();
        target.SetRect(CRect(kPlace, size));
        target.SetKeyboardImage(layout.picture->image);
        target.SetWidthAndHeight(size.cx, size.cy);
        for (const KeyItem& key : layout.keys) {
            target.AddKeyItem(key.name, key.description, key.code, key.rect, key.icon);
        }
        ASSERT_EQ(picture->GetKeyItemCount(), static_cast<int>(layout.keys.size()));
        Pump();
    }

    // Item of the key with `code`.
    int ItemOf(int code) const {
        for (size_t i = 0; i < layout.keys.size(); ++i) {
            if (layout.keys[i].code == code) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no key " << code;
        return -1;
    }
    // The key's rectangle in the window as the layout file places it.
    CRect KeyRect(int item) const {
        CRect r = layout.keys[static_cast<size_t>(item)].rect;
        r.OffsetRect(kPlace.x, kPlace.y);
        return r;
    }
    // A pixel of the key's outline: its left edge, half-way down.
    CPoint OutlinePoint(int item) const {
        const CRect r = KeyRect(item);
        return CPoint(r.left, r.CenterPoint().y);
    }
    ARGB OutlineOf(int item) { return At(hwnd, OutlinePoint(item).x, OutlinePoint(item).y); }

    LumoUI::HeadlessImage Shown() {
        Pump();
        return display->WindowImage(hwnd);
    }
    ARGB At(HWND window, int x, int y) {
        Pump();
        return display->WindowImage(window).Color(x, y) | 0xFF000000;
    }
    void MoveTo(CPoint client) {
        display->MoveMouse(Screen(client.x, client.y));
        Pump();
    }
    void ClickAt(CPoint client, MouseButton button = MouseButton::kLeft) {
        display->AdvanceTime(1000);  // never a double click
        display->MoveMouse(Screen(client.x, client.y));
        display->Click(Screen(client.x, client.y), button);
        Pump();
    }
    // What the picture shows, drawn whole rather than key by key.
    HeadlessImage FullyRedrawn() {
        picture->SetKeyboardCtrlMode(picture->GetKeyboardCtrlMode());
        return Shown();
    }
    CRect PictureArea() const {
        return CRect(kPlace, CSize(layout.picture->width, layout.picture->height));
    }
    static bool SameArea(const HeadlessImage& a, const HeadlessImage& b, const CRect& area) {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (a.Color(x, y) != b.Color(x, y)) {
                    ADD_FAILURE() << "differs at " << x << "," << y;
                    return false;
                }
            }
        }
        return true;
    }

    TestDialog dlg;
    HWND hwnd = nullptr;
    KeyboardCtrl* picture = nullptr;
    KeyLayout layout;
};

class ShippedPictureTest : public KeyboardCtrlTest,
                           public ::testing::WithParamInterface<const char*> {};

// Every key's centre hits that key, with a real click too; the gaps between the keys of a row
// hit none.
TEST_P(ShippedPictureTest, KeysAreHitWhereThePictureShowsThem) {
    Open(GetParam());
    picture->SetKeyboardCtrlMode(LumoUI::KBM_CUSTOM);
    EXPECT_EQ(picture->GetImageOffset(), CPoint(0, 0)) << "the control is the picture's size";
    EXPECT_GE(layout.keys.size(), 87u);
    for (size_t i = 0; i < layout.keys.size(); ++i) {
        const KeyItem& key = layout.keys[i];
        SCOPED_TRACE(WideToUtf8(key.name));
        EXPECT_EQ(picture->HitTest(KeyRect(static_cast<int>(i)).CenterPoint()),
                  static_cast<int>(i));
        dlg.notes.clear();
        ClickAt(KeyRect(static_cast<int>(i)).CenterPoint());
        ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_CLICKED}));
        EXPECT_EQ(dlg.notes[0].id, kPictureId);
        EXPECT_EQ(dlg.notes[0].wparam, static_cast<UINT>(i));
        EXPECT_EQ(dlg.notes[0].lparam, key.code);
    }
    // The middle of every gap between two neighbours of a row.
    int gaps = 0;
    for (size_t i = 0; i + 1 < layout.keys.size(); ++i) {
        const CRect a = KeyRect(static_cast<int>(i));
        const CRect b = KeyRect(static_cast<int>(i + 1));
        if (a.top != b.top || b.left <= a.right) {
            continue;
        }
        const CPoint gap((a.right + b.left) / 2, a.CenterPoint().y);
        EXPECT_EQ(picture->HitTest(gap), -1) << gap.x << "," << gap.y;
        EXPECT_EQ(picture->HitTest(CPoint(b.left - 1, gap.y)), -1) << "just left of a key";
        ++gaps;
    }
    EXPECT_GT(gaps, 60);
    dlg.notes.clear();
    const CRect first = KeyRect(0);
    ClickAt(CPoint(first.CenterPoint().x, first.top - 3));  // above the top row
    ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_CLICKED}));
    EXPECT_EQ(dlg.notes[0].wparam, static_cast<UINT>(-1));
    EXPECT_EQ(dlg.notes[0].lparam, 0);
    EXPECT_EQ(picture->GetCurrentKeyValue(), 0u);
}

// Each key's colour is drawn at its place, whole or key by key: a pass that changes some
// colours redraws exactly what a whole drawing would show, and the window is repainted only
// where the changed keys are.
TEST_P(ShippedPictureTest, KeyColoursAreDrawnAtTheirKeys) {
    Open(GetParam());
    picture->SetKeyboardCtrlMode(LumoUI::KBM_MUSIC);
    const auto colourOf = [](size_t i, int round) {
        return RGB(static_cast<int>(40 + i * 2), round * 90, static_cast<int>(250 - i));
    };
    for (size_t i = 0; i < layout.keys.size(); ++i) {
        picture->SetKeyColor(layout.keys[i].code, colourOf(i, 0));
    }
    picture->RepaintChangedKeys();
    const HeadlessImage first = Shown();
    for (size_t i = 0; i < layout.keys.size(); ++i) {
        const CPoint p = OutlinePoint(static_cast<int>(i));
        EXPECT_TRUE(SameColor(first.Color(p.x, p.y), ArgbFromColorref(colourOf(i, 0))))
            << WideToUtf8(layout.keys[i].name);
    }
    EXPECT_TRUE(SameArea(first, FullyRedrawn(), PictureArea()));

    // Three keys change, one of them twice; the others are set to what they show.
    const int changed[] = {ItemOf(0x29), ItemOf(0x2C), ItemOf(0x50)};
    CRect where;
    for (size_t i = 0; i < layout.keys.size(); ++i) {
        picture->SetKeyColor(layout.keys[i].code, colourOf(i, 0));
    }
    for (const int item : changed) {
        picture->SetKeyColor(layout.keys[static_cast<size_t>(item)].code, RGB(1, 2, 3));
        picture->SetKeyColor(layout.keys[static_cast<size_t>(item)].code,
                             colourOf(static_cast<size_t>(item), 2));
        CRect r = KeyRect(item);
        r.InflateRect(KeyboardCtrl::kOutlineMargin, KeyboardCtrl::kOutlineMargin);
        where.UnionRect(where, r);
    }
    const int framesBefore = display->FrameCount(hwnd);
    picture->RepaintChangedKeys();
    const HeadlessImage second = Shown();
    ASSERT_EQ(display->FrameCount(hwnd), framesBefore + 1);
    LumoUI::HeadlessFrame frame;
    ASSERT_TRUE(display->GetFrame(hwnd, 0, &frame));
    CRect outside;
    outside.UnionRect(frame.update, where);
    EXPECT_EQ(outside, where) << "the window is repainted where the changed keys are";
    for (const int item : changed) {
        const CPoint p = OutlinePoint(item);
        EXPECT_TRUE(SameColor(second.Color(p.x, p.y),
                              ArgbFromColorref(colourOf(static_cast<size_t>(item), 2))));
    }
    const CPoint kept = OutlinePoint(ItemOf(0x04));
    EXPECT_EQ(second.Color(kept.x, kept.y), first.Color(kept.x, kept.y));
    EXPECT_TRUE(SameArea(second, FullyRedrawn(), PictureArea()));
}

INSTANTIATE_TEST_SUITE_P(BothKeyboards, ShippedPictureTest,
                         ::testing::Values("brimlow_k102", "brimlow_k201"));

TEST_F(KeyboardCtrlTest, AClickSelectsAKeyAndChecksAreOutlined) {
    Open("brimlow_k201");
    picture->SetKeyboardCtrlMode(LumoUI::KBM_CUSTOM);
    const int a = ItemOf(0x04);
    const int b = ItemOf(0x05);
    const int c = ItemOf(0x06);
    const ARGB plainB = OutlineOf(b);
    EXPECT_FALSE(Near(plainB, kMarkRed));

    ClickAt(KeyRect(a).CenterPoint());
    ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_CLICKED}));
    EXPECT_EQ(dlg.notes[0].wparam, static_cast<UINT>(a));
    EXPECT_EQ(picture->GetCurrentKeyValue(), 0x04u);
    EXPECT_EQ(picture->GetSelectItem(), a);
    EXPECT_TRUE(SameColor(OutlineOf(a), kMarkRed));

    picture->SetKeyCheck(0x05, 1);
    picture->SetKeyCheck(0x99, 1);  // no such key
    EXPECT_EQ(picture->GetCheckItemCount(), 1);
    EXPECT_TRUE(SameColor(OutlineOf(b), kMarkRed));

    dlg.notes.clear();
    ClickAt(KeyRect(c).CenterPoint(), MouseButton::kRight);
    ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_RCLICK}));
    EXPECT_EQ(dlg.notes[0].wparam, static_cast<UINT>(c));
    EXPECT_EQ(dlg.notes[0].lparam, 0x06);
    EXPECT_EQ(picture->GetCurrentKeyValue(), 0x06u);
    EXPECT_FALSE(Near(OutlineOf(a), kMarkRed)) << "neither selected, hovered nor checked";

    picture->SetAllSelectColor(RGB(1, 2, 3));
    EXPECT_EQ(picture->GetKeyColor(0x05), RGB(1, 2, 3)) << "checked";
    EXPECT_EQ(picture->GetKeyColor(0x06), RGB(1, 2, 3)) << "selected";
    EXPECT_EQ(picture->GetKeyColor(0x04), KeyboardCtrl::kNewKeyColor);

    MoveTo(CPoint(2, 2));  // off the picture: no hover outline
    picture->ResetAllItemCheck();
    EXPECT_EQ(picture->GetCheckItemCount(), 0);
    EXPECT_EQ(picture->GetSelectItem(), -1);
    EXPECT_EQ(OutlineOf(b), plainB);
    EXPECT_FALSE(Near(OutlineOf(c), kMarkRed));
    picture->ResetAllItemCheck(1);
    EXPECT_EQ(picture->GetCheckItemCount(), picture->GetKeyItemCount());
}

TEST_F(KeyboardCtrlTest, ClicksPaintKeysInUserLightMode) {
    Open("brimlow_k201");
    picture->SetKeyboardCtrlMode(LumoUI::KBM_USERLIGHT);
    picture->SetLightModeColor(0, 0);
    picture->SetCustomColor(RGB(0, 200, 0));
    const int key = ItemOf(0x2C);
    ClickAt(KeyRect(key).CenterPoint());
    EXPECT_EQ(picture->GetKeyColor(0x2C), RGB(0, 200, 0));
    EXPECT_TRUE(SameColor(OutlineOf(key), 0xFF00C800));
    ClickAt(KeyRect(key).CenterPoint());
    EXPECT_EQ(picture->GetKeyColor(0x2C), 0u) << "a lit key turns dark";
    EXPECT_TRUE(SameColor(OutlineOf(key), 0xFF000000));

    picture->SetLightModeColor(1, RGB(9, 9, 9));
    EXPECT_EQ(picture->GetKeyColor(0x2C), 0xFFFFFFu) << "colourful shows white";
    picture->SetMusicBrightness(200);
    EXPECT_EQ(picture->GetKeyColor(0x2C), 0xFFFF00u);
    picture->SetKeyColor(0x2C, RGB(1, 1, 1));
    picture->SetMusicBrightness(200);
    EXPECT_EQ(picture->GetKeyColor(0x2C), RGB(1, 1, 1)) << "the same brightness changes nothing";
}

// The rubber band checks every key it touches; it stops at the picture's edge; a band thinner
// than 6 pixels checks none.
TEST_F(KeyboardCtrlTest, TheRubberBandChecksTheKeysItTouches) {
    Open("brimlow_k201");
    picture->SetKeyboardCtrlMode(LumoUI::KBM_USERLIGHT);
    picture->EnableFrameSelect(1);
    const CRect two = KeyRect(ItemOf(0x1F));
    const CRect e = KeyRect(ItemOf(0x08));
    const CPoint start(two.left + 4, two.top + 4);
    const CPoint end = e.CenterPoint();
    display->PressButton(Screen(start.x, start.y), MouseButton::kRight);
    MoveTo(CPoint(start.x + 10, start.y + 10));
    EXPECT_TRUE(picture->GetFrameRect().IsRectEmpty()) << "moves under 21 pixels are left out";
    MoveTo(end);
    const CRect band(start.x, start.y, end.x, end.y);
    EXPECT_EQ(picture->GetFrameRect(), band);
    // Checked: the keys the band meets, by the layout's rectangles.
    std::set<int> expected;
    for (size_t i = 0; i < layout.keys.size(); ++i) {
        CRect meet;
        if (meet.IntersectRect(KeyRect(static_cast<int>(i)), band)) {
            expected.insert(layout.keys[i].code);
        }
    }
    for (const int code : {0x1F, 0x20, 0x1A, 0x08}) {  // 2, 3, W, E
        EXPECT_EQ(expected.count(code), 1u) << code;
    }
    for (const int code : {0x1E, 0x21, 0x15, 0x04, 0x29}) {  // 1, 4, R, A, Esc
        EXPECT_EQ(expected.count(code), 0u) << code;
    }
    std::set<int> checked;
    for (const KEY_INFO* item : picture->GetKeyItems()) {
        if (item->check != 0) {
            checked.insert(static_cast<int>(item->key_code));
        }
    }
    EXPECT_EQ(checked, expected);
    // The dotted band shows along its top edge.
    const HeadlessImage shown = Shown();
    int dots = 0;
    for (int x = band.left; x < band.right; ++x) {
        dots += Near(shown.Color(x, band.top), kBandGreen) ? 1 : 0;
    }
    EXPECT_GT(dots, band.Width() / 4);

    display->ReleaseButton(Screen(end.x, end.y), MouseButton::kRight);
    Pump();
    ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_FRAMESELECTED}));
    EXPECT_EQ(dlg.notes[0].wparam, 0u);
    EXPECT_TRUE(picture->GetFrameRect().IsRectEmpty());
    EXPECT_EQ(picture->GetCheckItemCount(), static_cast<int>(expected.size()));
    EXPECT_FALSE(Near(Shown().Color(band.CenterPoint().x, band.top), kBandGreen)) << "gone";

    // Dragged past the picture's right and bottom edges: the band ends at them.
    display->AdvanceTime(1000);
    display->PressButton(Screen(start.x, start.y), MouseButton::kRight);
    MoveTo(CPoint(PictureArea().right + 12, PictureArea().bottom + 30));
    EXPECT_EQ(picture->GetFrameRect(),
              CRect(start.x, start.y, PictureArea().right - 1, PictureArea().bottom - 1));
    const KEY_INFO* keypadEnter = picture->GetKeyItems()[static_cast<size_t>(ItemOf(0x58))];
    EXPECT_EQ(keypadEnter->check, 1) << "the far corner's key";
    display->ReleaseButton(Screen(start.x, start.y), MouseButton::kRight);
    Pump();

    // Only across: the band is too low and checks nothing.
    display->AdvanceTime(1000);
    display->PressButton(Screen(start.x, start.y), MouseButton::kRight);
    MoveTo(CPoint(start.x + 120, start.y + 2));
    EXPECT_EQ(picture->GetFrameRect().Height(), 2);
    EXPECT_EQ(picture->GetCheckItemCount(), 0);
    display->ReleaseButton(Screen(start.x + 120, start.y + 2), MouseButton::kRight);
    Pump();

    // Without frame selection a right drag is a right click.
    picture->EnableFrameSelect(0);
    dlg.notes.clear();
    display->AdvanceTime(1000);
    display->PressButton(Screen(start.x, start.y), MouseButton::kRight);
    MoveTo(end);
    display->ReleaseButton(Screen(end.x, end.y), MouseButton::kRight);
    Pump();
    EXPECT_TRUE(picture->GetFrameRect().IsRectEmpty());
    ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_RCLICK}));
    EXPECT_EQ(dlg.notes[0].lparam, 0x08);
}

// A worker colours the keys while the window draws, as the music and screen light modes do.
TEST_F(KeyboardCtrlTest, AWorkerMayColourKeysWhileTheWindowDraws) {
    Open("brimlow_k102");
    picture->SetKeyboardCtrlMode(LumoUI::KBM_MUSIC);
    std::vector<UINT> codes;
    for (const KeyItem& key : layout.keys) {
        codes.push_back(static_cast<UINT>(key.code));
    }
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int round = 0; round < 200; ++round) {
            for (size_t i = 0; i < codes.size(); ++i) {
                picture->SetKeyColor(codes[i], RGB(round, static_cast<int>(i), 255 - round));
            }
            picture->RepaintChangedKeys();
            picture->GetKeyColors();
        }
        for (const UINT code : codes) {
            picture->SetKeyColor(code, RGB(10, 220, 30));
        }
        picture->RepaintChangedKeys();
        done = true;
    });
    while (!done) {
        Shown();
        picture->OnControlMouseMove(0, KeyRect(3).CenterPoint());
    }
    worker.join();
    const HeadlessImage last = Shown();
    for (size_t i = 0; i < codes.size(); ++i) {
        const CPoint p = OutlinePoint(static_cast<int>(i));
        EXPECT_TRUE(SameColor(last.Color(p.x, p.y), 0xFF0ADC1E)) << i;
    }
    EXPECT_TRUE(SameArea(last, FullyRedrawn(), PictureArea()));
    for (const KeyboardCtrl::KeyColor& key : picture->GetKeyColors()) {
        EXPECT_EQ(key.color, RGB(10, 220, 30));
    }
}

// The tip shows while the mouse moves on a key, above the middle of its top edge, and goes
// when the mouse moves to another key or leaves the picture.
TEST_F(KeyboardCtrlTest, AKeyTipShowsOverTheHoveredKeyAndGoesWhenTheMouseLeaves) {
    Open("brimlow_k201");
    picture->SetKeyboardCtrlMode(LumoUI::KBM_CUSTOM);
    picture->SetTitle(L"Click to assign");
    const int f1 = ItemOf(0x3A);
    const int esc = ItemOf(0x29);
    const CPoint onF1 = KeyRect(f1).CenterPoint();
    MoveTo(onF1);
    MoveTo(Moved(onF1, 2, 1));
    EXPECT_EQ(picture->GetTipWindow(), nullptr) << "tips are off";

    picture->EnableKBTips(1);
    MoveTo(onF1);
    const LumoUI::CKeyboardTips* tips = picture->GetTipWindow();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->GetShowState(), SW_SHOW);
    EXPECT_EQ(tips->GetLine(0), L"F1");
    EXPECT_EQ(tips->GetLine(1), L"Click to assign");
    EXPECT_EQ(tips->GetLine(2), L"F1");
    const CRect key = KeyRect(f1);
    const CPoint anchor = Screen(key.left + key.Width() / 2, key.top);
    EXPECT_EQ(tips->GetAnchor(), anchor);
    EXPECT_EQ(display->NativeRect(tips->GetSafeHwnd()),
              CRect(anchor.x - 95, anchor.y - 100, anchor.x + 95, anchor.y));
    EXPECT_EQ(display->ShowState(tips->GetSafeHwnd()), LumoUI::NativeShowState::kNormal);

    picture->SetTipKey(0x3A, L"Media", L"Play/Pause");
    MoveTo(Moved(onF1, 1, 0));
    EXPECT_EQ(tips->GetLine(1), L"Media");
    EXPECT_EQ(tips->GetLine(2), L"Play/Pause");

    MoveTo(KeyRect(esc).CenterPoint());
    EXPECT_EQ(tips->GetShowState(), SW_HIDE) << "another key: hidden until the mouse rests there";
    MoveTo(Moved(KeyRect(esc).CenterPoint(), 1, 1));
    EXPECT_EQ(tips->GetShowState(), SW_SHOW);
    EXPECT_EQ(tips->GetLine(0), L"Escape");
    EXPECT_EQ(tips->GetLine(1), L"Click to assign") << "its own tip lines are empty";

    MoveTo(CPoint(KeyRect(esc).left, KeyRect(esc).top - 4));  // a gap of the picture
    EXPECT_EQ(tips->GetShowState(), SW_HIDE);
    MoveTo(onF1);
    MoveTo(Moved(onF1, 0, 1));
    EXPECT_EQ(tips->GetShowState(), SW_SHOW);
    display->MoveMouse(CPoint(50, 50));  // out of the window
    Pump();
    EXPECT_EQ(tips->GetShowState(), SW_HIDE);
    EXPECT_EQ(display->ShowState(tips->GetSafeHwnd()), LumoUI::NativeShowState::kHidden);

    picture->ResetTipKey();
    KEY_INFO item;
    ASSERT_TRUE(picture->GetKeyItem(f1, &item));
    EXPECT_TRUE(item.tip1.empty() && item.tip2.empty());
}

// Preview frames fade the outlines; the picture wants timer ticks, and keeps the window's
// animation timer awake, only while they play.
TEST_F(KeyboardCtrlTest, PreviewFramesPlayAtTheLightSpeed) {
    Open("brimlow_k201");
    picture->SetKeyboardCtrlMode(LumoUI::KBM_LIGHT);
    const int key = ItemOf(0x04);
    EXPECT_TRUE(SameColor(OutlineOf(key), 0xFF00FFFF)) << "without frames every key is cyan";
    EXPECT_FALSE(picture->IsPlaying());
    EXPECT_EQ(picture->IsRunTimer(), 0);
    EXPECT_FALSE(dlg.GetPaintManager().HasAnimationWork());
    // The program switching the ticks on while there is nothing to play: the first tick
    // switches them off again.
    picture->SetRunTimer(1);
    EXPECT_EQ(picture->OnControlTimer(), 0);
    EXPECT_EQ(picture->IsRunTimer(), 0);

    const size_t keys = layout.keys.size();
    // Two frames and a few bytes short of a third.
    std::vector<BYTE> frames(2 * keys + 5, 0);
    std::fill(frames.begin() + static_cast<long>(keys), frames.end(), 255);
    picture->SetLightModeData(frames.data(), static_cast<int>(frames.size()));
    EXPECT_EQ(picture->GetFrameCount(), 2) << "a frame needs one byte for every key";
    EXPECT_TRUE(picture->IsPlaying());
    EXPECT_EQ(picture->IsRunTimer(), 1);
    EXPECT_TRUE(dlg.GetPaintManager().HasAnimationWork()) << "the window's timer wakes";
    const ARGB unlit = OutlineOf(key);
    EXPECT_FALSE(Near(unlit, 0xFF00FFFF)) << "frame 0 hides the outlines";

    picture->SetLightSpeed(0);
    EXPECT_EQ(picture->GetTicksPerFrame(), 5);
    for (int tick = 0; tick < 4; ++tick) {
        picture->OnControlTimer();
    }
    EXPECT_EQ(picture->GetFrameIndex(), 0);
    EXPECT_EQ(picture->OnControlTimer(), 1);
    EXPECT_EQ(picture->GetFrameIndex(), 1);
    EXPECT_TRUE(SameColor(OutlineOf(key), 0xFF00FFFF));
    picture->SetLightSpeed(7);
    EXPECT_EQ(picture->GetTicksPerFrame(), 1);
    picture->OnControlTimer();
    EXPECT_EQ(picture->GetFrameIndex(), 0) << "wraps after the last frame";
    EXPECT_EQ(OutlineOf(key), unlit);

    picture->SetKeyboardCtrlMode(LumoUI::KBM_CUSTOM);
    EXPECT_FALSE(picture->IsPlaying());
    EXPECT_EQ(picture->IsRunTimer(), 0);
    EXPECT_FALSE(dlg.GetPaintManager().HasAnimationWork()) << "and sleeps again";
    picture->SetKeyboardCtrlMode(LumoUI::KBM_LIGHT);
    EXPECT_EQ(picture->IsRunTimer(), 1);
    picture->SetLightModeData(nullptr, 0);
    EXPECT_EQ(picture->IsRunTimer(), 0);
}

// Key codes no key has, items that are gone, no keys, no picture: nothing breaks and only what
// there is gets drawn.
TEST_F(KeyboardCtrlTest, InputThatNamesNoKeyChangesNothing) {
    Open("brimlow_k201");
    picture->SetKeyboardCtrlMode(LumoUI::KBM_MUSIC);
    const HeadlessImage before = Shown();
    picture->SetKeyColor(0x99, RGB(255, 0, 0));
    picture->SetKeyDesc(0x99, L"none");
    picture->SetTipKey(0x99, L"a", L"b");
    picture->RepaintChangedKeys();
    EXPECT_EQ(picture->GetKeyColor(0x99), 0u);
    EXPECT_TRUE(SameArea(before, Shown(), PictureArea()));
    picture->EnableKBTips(1);
    picture->SetTips(999, CRect(10, 10, 20, 20), 1);
    picture->SetTips(-1, CRect(10, 10, 20, 20), 1);
    EXPECT_EQ(picture->GetTipWindow(), nullptr);

    // Items gone while one is selected and hovered.
    const CPoint onKey = KeyRect(ItemOf(0x04)).CenterPoint();
    ClickAt(onKey);
    picture->ClearItem();
    EXPECT_EQ(picture->GetKeyItemCount(), 0);
    dlg.notes.clear();
    MoveTo(Moved(onKey, 1, 0));
    ClickAt(onKey);
    ASSERT_EQ(Codes(dlg.notes), (std::vector<UINT>{MN_CLICKED}));
    EXPECT_EQ(dlg.notes[0].wparam, static_cast<UINT>(-1));
    picture->SetLightModeData(std::vector<BYTE>(10, 1).data(), 10);
    EXPECT_EQ(picture->GetFrameCount(), 0) << "no keys, no frames";

    // No keys: the picture alone. Numbering starts again at 0.
    HeadlessImage bare = Shown();
    picture->SetKeyboardCtrlMode(LumoUI::KBM_CUSTOM);
    EXPECT_TRUE(SameArea(bare, Shown(), PictureArea())) << "no outlines in any mode";
    EXPECT_EQ(picture->AddKeyItem(L"A", L"Letter A", 0x04, layout.keys[0].rect, L""), 0);

    // No picture: only the background in the picture modes, tiles in the plain mode.
    picture->SetKeyboardImage(L"keyboard/missing.png");
    for (const int mode : std::initializer_list<int>{
             LumoUI::KBM_CUSTOM, LumoUI::KBM_LIGHT, LumoUI::KBM_USERLIGHT, LumoUI::KBM_MUSIC, 99}) {
        picture->SetKeyboardCtrlMode(mode);
        EXPECT_TRUE(Ink(Shown(), PictureArea(), kBackground).IsRectEmpty()) << mode;
    }
    picture->SetKeyboardCtrlMode(LumoUI::KBM_NONE);
    const CRect tile = KeyRect(0);
    EXPECT_TRUE(SameColor(At(hwnd, tile.left + 2, tile.top + 2), 0xFF007ACC));
}

// The plain mode draws every key as a tile with its name, and an icon where the key has one.
TEST_F(KeyboardCtrlTest, ThePlainModeDrawsTilesWithNamesAndIcons) {
    Open("brimlow_k102");
    picture->ClearItem();
    picture->SetKeyboardCtrlMode(LumoUI::KBM_NONE);
    const CRect named(10, 10, 90, 60);
    const CRect iconOnly(100, 10, 180, 60);
    EXPECT_EQ(picture->AddKeyItem(L"Mail", L"E-mail", 240, named, L"icon/icon_email.png"), 0);
    EXPECT_EQ(picture->AddKeyItem(L"", L"Computer", 249, iconOnly, L"icon/icon_pc.png"), 1);
    EXPECT_EQ(picture->AddKeyItem(L"X", L"Broken", 27, CRect(190, 10, 270, 60), L"icon/no.png"), 2);
    KEY_INFO item;
    ASSERT_TRUE(picture->GetKeyItem(0, &item));
    EXPECT_EQ(item.icon_width, 20);
    EXPECT_EQ(item.color, KeyboardCtrl::kNewKeyColor);
    ASSERT_TRUE(picture->GetKeyItem(2, &item));
    EXPECT_EQ(item.icon, nullptr);

    const HeadlessImage shown = Shown();
    auto inWindow = [](CRect r) {
        r.OffsetRect(kPlace.x, kPlace.y);
        return r;
    };
    // The tile fills the key but its outermost pixels; the name is drawn in white above the
    // icon band, the icon in the band at the bottom.
    const CRect tile = inWindow(named);
    EXPECT_TRUE(SameColor(shown.Color(tile.left + 1, tile.top + 1), 0xFF007ACC));
    EXPECT_FALSE(SameColor(shown.Color(tile.left, tile.top), 0xFF007ACC));
    const CRect textBand(tile.left + 1, tile.top + 1, tile.right - 1, tile.bottom - 20);
    EXPECT_FALSE(Ink(shown, textBand, 0xFF007ACC).IsRectEmpty());
    const CRect iconBand(tile.left + 1, tile.bottom - 20, tile.right - 1, tile.bottom - 1);
    const CRect icon = Ink(shown, iconBand, 0xFF007ACC);
    EXPECT_FALSE(icon.IsRectEmpty());
    EXPECT_NEAR(icon.CenterPoint().x, tile.CenterPoint().x, 2);
    CRect inner = inWindow(iconOnly);
    inner.DeflateRect(1, 1);
    const CRect alone = Ink(shown, inner, 0xFF007ACC);
    EXPECT_NEAR(alone.CenterPoint().x, inWindow(iconOnly).CenterPoint().x, 2);
    EXPECT_NEAR(alone.CenterPoint().y, inWindow(iconOnly).CenterPoint().y, 2);
}

}  // namespace
}  // namespace controlstest
