// The context menu on the headless display, driven by injected input: where it opens, the
// hover highlight, choosing, closing without a choice, checkable rows, separators and long
// titles.
#include "lumoui/controls/menu_wnd.h"
#include "lumoui/core/m_render.h"
#include "skinned_controls_test.h"

namespace controlstest {
namespace {

using LumoUI::MenuItem;
using LumoUI::MenuWnd;
using MenuTest = SkinnedControlsTest;

constexpr UINT kKeyMenu = 1825;
constexpr UINT kPasteMenu = 1827;
constexpr ARGB kHoverColor = 0xFF10A8FD;

// A menu made the way the program makes its context menus, with a row for each command.
MenuWnd* OpenMenu(OwnerDialog& owner, CPoint at, std::initializer_list<UINT> commands,
                  UINT message = kKeyMenu) {
    auto* menu = new MenuWnd(&owner);
    EXPECT_EQ(menu->Create(owner.GetSafeHwnd(), at, message, L"", 30, 200, LumoUI::BackModeFrame),
              1);
    for (UINT command : commands) {
        menu->AddMenu(L"Command " + std::to_wstring(command), command, L"", 0, -1);
    }
    menu->ShowWindow(SW_SHOWNORMAL);
    LumoUI::HeadlessBackend::Pump();
    return menu;
}

CRect WindowRect(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// The screen point of a row's centre.
CPoint RowPoint(MenuWnd* menu, UINT id) {
    const CPoint centre = menu->GetItem(id)->GetRect().CenterPoint();
    const CPoint origin = WindowRect(menu->GetSafeHwnd()).TopLeft();
    return CPoint(origin.x + centre.x, origin.y + centre.y);
}

TEST_F(MenuTest, OpensAtThePointOrOnTheOtherSideOfItNearAnEdge) {
    OwnerDialog owner;
    owner.Open();
    // The work area is the 1920 x 1080 screen less the 40-pixel panel at the bottom.
    const struct {
        CPoint at;
        CPoint topLeft;
    } cases[] = {
        {{300, 200}, {300, 200}},
        {{1850, 200}, {1650, 200}},   // no room to the right: left of the point
        {{300, 1000}, {300, 848}},    // no room below: above it
        {{1900, 1030}, {1700, 878}},  // both
        {{-50, -20}, {0, 0}},         // a point off the work area: pushed inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        MenuWnd* menu = OpenMenu(owner, c.at, {606, 607, 608, 609});
        const HWND hwnd = menu->GetSafeHwnd();
        EXPECT_EQ(WindowRect(hwnd), CRect(c.topLeft, CSize(200, 152)));
        ::DestroyWindow(hwnd);  // the menu deletes itself
        EXPECT_FALSE(::IsWindow(hwnd));
    }
    MenuWnd* single = OpenMenu(owner, {300, 200}, {610}, kPasteMenu);
    EXPECT_EQ(WindowRect(single->GetSafeHwnd()).Size(), CSize(200, 47));
    ::DestroyWindow(single->GetSafeHwnd());
}

TEST_F(MenuTest, HoverMovesTheHighlightFromRowToRow) {
    OwnerDialog owner;
    owner.Open();
    MenuWnd* menu = OpenMenu(owner, {600, 300}, {606, 607, 608});
    const HWND hwnd = menu->GetSafeHwnd();
    for (UINT hovered : {606u, 608u, 607u}) {
        display->MoveMouse(RowPoint(menu, hovered));
        Pump();
        for (UINT id : {606u, 607u, 608u}) {
            EXPECT_EQ(menu->GetItem(id)->GetState(),
                      id == hovered ? MenuItem::kHover : MenuItem::kNormal)
                << "hovering " << hovered << ", row " << id;
            // The highlight band starts at the left margin; the title begins at 30.
            const CRect row = menu->GetItem(id)->GetRect();
            const ARGB pixel = display->WindowImage(hwnd).Color(row.left + 10, row.top + 3);
            EXPECT_EQ(pixel == kHoverColor, id == hovered) << "row " << id;
        }
    }
    ::DestroyWindow(hwnd);
}

TEST_F(MenuTest, AClickPostsTheRowToTheOwnerAndClosesTheMenu) {
    OwnerDialog owner;
    owner.Open();
    MenuWnd* menu = OpenMenu(owner, {600, 300}, {610}, kPasteMenu);
    const HWND hwnd = menu->GetSafeHwnd();
    const CPoint row = RowPoint(menu, 610);
    display->MoveMouse(row);
    display->Click(row);
    // The program runs the menu modally; the click waits in the queue for its loop.
    EXPECT_EQ(menu->ShowModal(SW_SHOWNORMAL), 0u);
    EXPECT_FALSE(::IsWindow(hwnd));
    Pump();
    ASSERT_EQ(owner.posted.size(), 1u);
    EXPECT_EQ(owner.posted[0].message, kPasteMenu);
    EXPECT_EQ(owner.posted[0].wparam, 0u);
    EXPECT_EQ(owner.posted[0].lparam, 610);
    EXPECT_EQ(::GetActiveWindow(), owner.GetSafeHwnd()) << "activation goes back to the owner";
}

TEST_F(MenuTest, AClickElsewhereOrEscapeClosesWithoutAChoice) {
    OwnerDialog owner;
    coretest::Probe* probe = nullptr;
    owner.build = [&](TestDialog& d) { probe = d.Add(1, CRect(10, 10, 110, 60)); };
    owner.Open();
    OwnerDialog other;
    other.Create(nullptr, L"Other", WS_POPUP | WS_VISIBLE, 0, CRect(1000, 600, 1200, 700));
    Pump();

    struct Case {
        const char* what;
        std::function<void()> act;
        HWND active;     // the window active afterwards
        int probeDowns;  // presses that reached the owner's control
    };
    const Case cases[] = {
        {"Escape", [&] { display->PressKey(VK_ESCAPE); }, owner.GetSafeHwnd(), 0},
        // The click that closes the menu still reaches the control under it.
        {"click on the owner", [&] { display->Click(Screen(50, 30)); }, owner.GetSafeHwnd(), 1},
        {"click on another window",
         [&] {
             display->Click({1100, 650});
         },
         other.GetSafeHwnd(), 0},
        {"click on the desktop",
         [&] {
             display->Click({1500, 200});
         },
         nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetActiveWindow(owner.GetSafeHwnd());
        Pump();
        probe->calls.clear();
        MenuWnd* menu = OpenMenu(owner, {600, 300}, {606, 607});
        const HWND hwnd = menu->GetSafeHwnd();
        ASSERT_EQ(::GetActiveWindow(), hwnd);
        c.act();
        Pump();
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_TRUE(owner.posted.empty());
        EXPECT_EQ(::GetActiveWindow(), c.active);
        EXPECT_EQ(probe->Count("down"), c.probeDowns);
        EXPECT_EQ(probe->Count("up"), c.probeDowns);
    }
}

TEST_F(MenuTest, CheckableRowsToggleAndKeepTheMenuOpen) {
    OwnerDialog owner;
    owner.Open();
    auto* menu = new MenuWnd(&owner);
    menu->Create(owner.GetSafeHwnd(), {600, 300}, kKeyMenu);
    menu->AddMenu(L"Sound", 1, L"", 1, -1);
    menu->AddMenu(L"Light", 2, L"", 1, 1);
    menu->ShowWindow(SW_SHOWNORMAL);
    Pump();
    EXPECT_EQ(menu->GetItem(1)->GetCheck(), 0);
    EXPECT_EQ(menu->GetItem(2)->GetCheck(), 1);
    EXPECT_EQ(menu->GetItem(2)->GetState(), MenuItem::kPressed) << "the checked look";

    for (int expected : {1, 0, 1}) {
        display->Click(RowPoint(menu, 1));
        Pump();
        ASSERT_TRUE(::IsWindow(menu->GetSafeHwnd()));
        EXPECT_EQ(menu->GetItem(1)->GetCheck(), expected);
        ASSERT_FALSE(owner.posted.empty());
        EXPECT_EQ(owner.posted.back().message, kKeyMenu);
        EXPECT_EQ(owner.posted.back().wparam, static_cast<WPARAM>(expected));
        EXPECT_EQ(owner.posted.back().lparam, 1);
    }
    EXPECT_EQ(owner.posted.size(), 3u);
    // A press that ends outside the row changes nothing and tells nothing.
    display->PressButton(RowPoint(menu, 1));
    display->ReleaseButton(RowPoint(menu, 2));
    Pump();
    EXPECT_EQ(menu->GetItem(1)->GetCheck(), 1);
    EXPECT_EQ(owner.posted.size(), 3u);

    // SetItemCheck for a row that does not exist yet waits for it.
    menu->SetItemCheck(L"3", 1);
    menu->AddMenu(L"Later", 3, L"", 1, -1);
    EXPECT_EQ(menu->GetItem(3)->GetCheck(), 1);
    menu->SetItemEnable(L"3", 0);
    EXPECT_EQ(menu->GetItem(3)->GetState(), MenuItem::kCheckedDisabled);
    EXPECT_EQ(menu->GetItem(3)->SetCheck(0), 1) << "a disabled row keeps its check";
    ::DestroyWindow(menu->GetSafeHwnd());
}

TEST_F(MenuTest, SeparatorsTakeNoHoverAndNoClick) {
    OwnerDialog owner;
    owner.Open();
    auto* menu = new MenuWnd(&owner);
    menu->Create(owner.GetSafeHwnd(), {600, 300}, kKeyMenu, L"", 30, 200, LumoUI::BackModeFrame);
    menu->AddMenu(L"Copy", 606, L"", 0, -1);
    menu->AddSeparator(700);
    menu->AddMenu(L"Paste", 607, L"", 0, -1);
    menu->ShowWindow(SW_SHOWNORMAL);
    Pump();
    // 6 + 35 + 4 + 35 + 6: the separator takes four pixels.
    EXPECT_EQ(WindowRect(menu->GetSafeHwnd()).Height(), 86);
    EXPECT_EQ(menu->GetItem(700)->GetRect(), CRect(6, 42, 199, 43));
    EXPECT_EQ(menu->GetItem(607)->GetRect().top, 45);

    const CPoint line = RowPoint(menu, 700);
    display->MoveMouse(RowPoint(menu, 606));
    display->MoveMouse(line);
    Pump();
    EXPECT_EQ(menu->GetItem(700)->GetState(), MenuItem::kNormal);
    EXPECT_EQ(menu->GetPaintManager().GetHoverControl(), nullptr);
    EXPECT_EQ(menu->GetItem(606)->GetState(), MenuItem::kNormal) << "the highlight left the row";
    display->Click(line);
    Pump();
    EXPECT_TRUE(::IsWindow(menu->GetSafeHwnd()));
    EXPECT_TRUE(owner.posted.empty());
    ::DestroyWindow(menu->GetSafeHwnd());
}

TEST_F(MenuTest, ALongTitleWidensTheMenuSoThatItShowsWhole) {
    OwnerDialog owner;
    owner.Open();
    auto* menu = new MenuWnd(&owner);
    menu->Create(owner.GetSafeHwnd(), {600, 300}, kKeyMenu, L"", 30, 200, LumoUI::BackModeFrame);
    menu->AddMenu(L"Short", 606, L"", 0, -1);
    EXPECT_EQ(menu->GetMenuWidth(), 200);
    const CString title = L"Copy the whole key assignment of this profile to another profile";
    menu->AddMenu(title, 607, L"", 0, -1);
    const std::optional<LumoUI::FontFamily> family = menu->GetPaintManager().FindTempFont(L"");
    ASSERT_TRUE(family);
    const int titleWidth = MenuItem::TitleWidth(*family, 14, 0, title);
    // At least the outline's width.
    LumoUI::StringFormat format(LumoUI::StringFormatFlagsNoWrap |
                                LumoUI::StringFormatFlagsMeasureTrailingSpaces);
    EXPECT_GE(titleWidth,
              LumoUI::MRender::GetTextBounds(LumoUI::Font(*family, 14), format, title).cx);
    ASSERT_GT(titleWidth, 200);
    // The title starts after the 30-pixel icon column of a row inset 2 pixels, and keeps the
    // 5-pixel margin at its end.
    EXPECT_EQ(menu->GetMenuWidth(), titleWidth + 39);
    EXPECT_EQ(WindowRect(menu->GetSafeHwnd()).Width(), titleWidth + 39);
    const CRect row = menu->GetItem(607)->GetRect();
    EXPECT_GE(row.right - MenuItem::kIconColumn - row.left, titleWidth);
    EXPECT_EQ(menu->GetItem(606)->GetRect().Width(), row.Width()) << "every row follows";
    ::DestroyWindow(menu->GetSafeHwnd());
}

}  // namespace
}  // namespace controlstest

namespace controlstest {
namespace {

// At display scale 1.5 the menu opens where it opens at 1, in logical pixels, and takes a
// click at the device pixels where the display shows its row.
TEST_F(MenuTest, AtOneAndAHalfTheMenuOpensInItsPlaceAndTakesClicksWhereItIsShown) {
    LumoUI::HeadlessOptions options;
    options.scale = 1.5;
    options.screenWidth = 2880;
    options.screenHeight = 1620;  // 1920 x 1053 logical pixels above the panel
    display = LumoUI::UseHeadlessBackend(options);
    ASSERT_NE(display, nullptr);
    OwnerDialog owner;
    owner.Open();
    const struct {
        CPoint at;
        CPoint topLeft;
    } cases[] = {{{300, 200}, {300, 200}}, {{1900, 1000}, {1700, 848}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        MenuWnd* menu = OpenMenu(owner, c.at, {606, 607, 608, 609});
        const HWND hwnd = menu->GetSafeHwnd();
        EXPECT_EQ(WindowRect(hwnd), CRect(c.topLeft, CSize(200, 152)));
        EXPECT_EQ(display->NativeRect(hwnd),
                  CRect(c.topLeft.x * 3 / 2, c.topLeft.y * 3 / 2, c.topLeft.x * 3 / 2 + 300,
                        c.topLeft.y * 3 / 2 + 228));
        ::DestroyWindow(hwnd);
    }
    MenuWnd* menu = OpenMenu(owner, {600, 300}, {606, 607, 608});
    const CPoint row = RowPoint(menu, 607);
    const CPoint device(row.x * 3 / 2 + 1, row.y * 3 / 2 + 1);
    display->MoveMouse(device);
    display->Click(device);
    EXPECT_EQ(menu->ShowModal(SW_SHOWNORMAL), 0u);
    Pump();
    ASSERT_EQ(owner.posted.size(), 1u);
    EXPECT_EQ(owner.posted[0].lparam, 607);
}

}  // namespace
}  // namespace controlstest
