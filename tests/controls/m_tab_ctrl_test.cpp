// The tab bar and its pages on the headless display: the vertical bar as the main window
// uses it, selection by click and by call with its notification, the pages shown and hidden,
// a tab pinned to the bottom across a resize, hover and tooltips, and what the bar draws.
#include "lumoui/controls/m_tab_ctrl.h"
#include "lumoui/controls/m_tab_layout.h"
#include "lumoui/core/c_area.h"
#include "lumoui/core/notifications.h"
#include "skinned_controls_test.h"

namespace controlstest {
namespace {

using LumoUI::CArea;
using LumoUI::MTabCtrl;
using LumoUI::MTabLayout;
using TabTest = SkinnedControlsTest;

constexpr UINT kBarId = 10;
const wchar_t* const kIcons[] = {L"icon/tab_home.png", L"icon/tab_customkey.png",
                                 L"icon/tab_macro.png", L"icon/tab_config.png"};
const wchar_t* const kTexts[] = {L"Home", L"Keys", L"Macros", L"Settings"};
const COLORREF kPageColors[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};

// A 600 x 500 window with the main window's tab bar down its left edge, four tabs with a page
// each (a coloured area on it), and the last tab pinned to the bottom on every resize.
class TabDialog : public OwnerDialog {
public:
    MTabCtrl* bar = nullptr;
    std::vector<MTabLayout*> pages;
    // What the bar's pages looked like when each notification arrived.
    std::vector<std::vector<int>> visibleAtNote;
    bool pinLast = true;

    void InitUI(CRect client) override {
        bar = static_cast<MTabCtrl*>(
            CreateControl(L"MTabCtrl", kBarId, CRect(0, 0, 80, client.bottom), L"", 1, 1));
        bar->SetTabCtrlWidth(80);
        bar->SetTabCtrlHeight(80);
        bar->SetLeftRightPading(0, 80);
        bar->SetTopBottomPading(0, 400);
        bar->SetTabType(LumoUI::TAB_VERTICAL);
        for (UINT i = 0; i < 4; ++i) {
            auto* page = static_cast<MTabLayout*>(CreateControl(
                L"MTabLayout", 20 + i, CRect(100, 0, client.right, client.bottom), L"", 1, 1));
            auto* fill = static_cast<CArea*>(
                page->CreateControl(L"CArea", 30 + i, CRect(120, 20, 300, 200), L"", 1, 1));
            fill->SetTransparent(0, 0, kPageColors[i]);
            pages.push_back(page);
            bar->InsertItem(i, kTexts[i], kIcons[i], page, 4, 0);
        }
        bar->SetItemWidth(80, 80, 1);
        bar->SetItemHeight(80, 80, 1);
        bar->SetSelectItem(0);
    }
    void UISize(CRect client) override {
        bar->SetRect(CRect(0, 0, 80, client.bottom));
        if (pinLast) {
            bar->GetItemInfo(3)->rect = CRect(0, client.bottom - 80, 80, client.bottom);
            bar->UpdateControl(1, 0);
        }
    }
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override {
        std::vector<int> visible;
        for (MTabLayout* page : pages) {
            visible.push_back(page->IsVisible());
        }
        visibleAtNote.push_back(visible);
        return OwnerDialog::OnMessage(id, code, wparam, lparam);
    }

    HWND Open(int width = 600, int height = 500) {
        const HWND hwnd = Create(nullptr, L"Tabs", WS_POPUP | WS_VISIBLE, 0,
                                 CRect(100, 100, 100 + width, 100 + height));
        LumoUI::HeadlessBackend::Pump();
        return hwnd;
    }
    std::vector<int> Visible() const {
        std::vector<int> visible;
        for (MTabLayout* page : pages) {
            visible.push_back(page->IsVisible());
        }
        return visible;
    }
};

TEST_F(TabTest, AVerticalBarLaysItsTabsOutTopToBottom) {
    TabDialog dlg;
    dlg.pinLast = false;
    dlg.Open();
    const struct {
        int hidden;  // -1: none
        std::vector<int> tops;
    } cases[] = {
        {-1, {0, 81, 162, 243}}, {1, {0, -1, 81, 162}},  // a hidden tab takes no room
    };
    for (const auto& c : cases) {
        if (c.hidden >= 0) {
            dlg.bar->SetItemVisible(c.hidden, 0);
        }
        for (int i = 0; i < 4; ++i) {
            const CRect rect = dlg.bar->GetItemInfo(i)->rect;
            if (c.tops[i] < 0) {
                EXPECT_TRUE(rect.IsRectEmpty()) << i;
            } else {
                EXPECT_EQ(rect, CRect(0, c.tops[i], 80, c.tops[i] + 80)) << i;
            }
        }
    }
    EXPECT_EQ(dlg.bar->GetItemInfo(4), nullptr);
    EXPECT_EQ(dlg.bar->GetItemID(2), 2);
    EXPECT_EQ(dlg.bar->GetItemID(9), 0);
    // A tab whose picture is missing still takes its place and shows its text.
    dlg.bar->InsertItem(7, L"Extra", L"icon/no_such_tab.png", nullptr, 4, 0);
    EXPECT_EQ(dlg.bar->GetItemInfo(4)->image, nullptr);
    EXPECT_EQ(dlg.bar->GetItemInfo(4)->rect, CRect(0, 243, 80, 323));
}

TEST_F(TabTest, AClickSelectsTheTabNotifiesFirstAndShowsOnlyItsPage) {
    TabDialog dlg;
    dlg.Open();
    EXPECT_EQ(dlg.Visible(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(dlg.notes.size(), 1u) << "the first selection was told too";
    dlg.notes.clear();
    dlg.visibleAtNote.clear();

    display->Click(Screen(40, 81 + 40));
    Pump();
    EXPECT_EQ(dlg.bar->GetSelectItem(), 1);
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0].id, kBarId);
    EXPECT_EQ(dlg.notes[0].code, MN_CLICKED);
    EXPECT_EQ(dlg.notes[0].wparam, 1u);
    EXPECT_EQ(dlg.notes[0].lparam, 0);
    // The parent heard of it while the old page was still the one shown.
    EXPECT_EQ(dlg.visibleAtNote[0], (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(dlg.Visible(), (std::vector<int>{0, 1, 0, 0}));
    // Only that page's area is on the screen.
    EXPECT_EQ(ScreenColor(Screen(150, 100)), 0xFF00C800u);

    // The current tab again, or one out of range: nothing happens.
    EXPECT_EQ(dlg.bar->SetSelectItem(1), 1);
    EXPECT_EQ(dlg.bar->SetSelectItem(7), 1);
    EXPECT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.bar->SetSelectItem(2), 1) << "the previous selection";
    EXPECT_EQ(dlg.Visible(), (std::vector<int>{0, 0, 1, 0}));

    // A release that the window's deactivation reports at (-1, -1) selects nothing.
    dlg.bar->OnMouseMove(0, CPoint(40, 40));
    dlg.bar->OnLButtonDown(MK_LBUTTON, CPoint(40, 40));
    dlg.bar->OnLButtonUp(0, CPoint(-1, -1));
    EXPECT_EQ(dlg.bar->GetSelectItem(), 2);
    // Clicks in the gap between two tabs go through the bar.
    EXPECT_EQ(dlg.bar->OnCheckMouseResponse(0, CPoint(40, 80)), 0);
    EXPECT_EQ(dlg.bar->OnCheckMouseResponse(0, CPoint(40, 79)), 1);
}

TEST_F(TabTest, ThePinnedTabStaysAtTheBottomWhenTheWindowResizes) {
    TabDialog dlg;
    const HWND hwnd = dlg.Open();
    for (int height : {500, 640, 420}) {
        SCOPED_TRACE(height);
        ::SetWindowPos(hwnd, nullptr, 0, 0, 600, height, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
        EXPECT_EQ(dlg.bar->GetItemInfo(3)->rect, CRect(0, height - 80, 80, height));
        EXPECT_EQ(dlg.bar->GetItemInfo(2)->rect.top, 162) << "the others keep their places";
        // It is drawn there: the white text of its name in the lower part of the tab.
        const LumoUI::HeadlessImage image = display->WindowImage(hwnd);
        int white = 0;
        for (int y = height - 40; y < height; ++y) {
            for (int x = 0; x < 80; ++x) {
                const ARGB c = image.Color(x, y);
                white += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
            }
        }
        EXPECT_GT(white, 10);
    }
    display->Click(Screen(40, 420 - 40));
    Pump();
    EXPECT_EQ(dlg.bar->GetSelectItem(), 3);
    EXPECT_EQ(dlg.Visible(), (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(TabTest, HoverLightsATabAndItsTextShowsAsTooltipFromTheSecondMove) {
    TabDialog dlg;
    const HWND hwnd = dlg.Open();
    const auto textPixels = [&](int tab, auto&& match) {
        const LumoUI::HeadlessImage image = display->WindowImage(hwnd);
        const CRect r = dlg.bar->GetItemInfo(tab)->rect;
        int n = 0;
        for (int y = r.top + 45; y < r.bottom; ++y) {  // below the icon
            for (int x = r.left; x < r.right; ++x) {
                n += match(image.Color(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    // The text's strokes: bright and grey (white text), or strongly blue (lit text).
    const auto white = [](ARGB c) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r > 150 && std::abs(r - g) < 40 && std::abs(r - b) < 40;
    };
    const auto blue = [](ARGB c) {
        const int r = (c >> 16) & 0xFF, b = c & 0xFF;
        return b > 150 && b - r > 120;
    };
    // (Sub-pixel text leaves blue fringes on white strokes too.)
    const int normalBlue = textPixels(1, blue);
    EXPECT_GT(textPixels(1, white), 0);
    EXPECT_GT(textPixels(0, blue), 2 * normalBlue) << "the selected tab is lit";

    display->MoveMouse(Screen(30, 81 + 30));
    Pump();
    EXPECT_EQ(dlg.bar->GetHoverItem(), 1);
    EXPECT_GT(textPixels(1, blue), 2 * normalBlue);
    EXPECT_EQ(textPixels(1, white), 0);
    EXPECT_TRUE(dlg.GetPaintManager().GetTooltipText().empty());
    display->MoveMouse(Screen(32, 81 + 31));
    Pump();
    EXPECT_EQ(dlg.GetPaintManager().GetTooltipText(), L"Keys");
    EXPECT_EQ(dlg.GetPaintManager().GetTooltipCtrlID(), kBarId);

    display->MoveMouse(Screen(300, 300));  // off the bar
    Pump();
    EXPECT_EQ(dlg.bar->GetHoverItem(), -1);
    EXPECT_TRUE(dlg.GetPaintManager().GetTooltipText().empty());
    EXPECT_GT(textPixels(1, white), 0);
}

TEST_F(TabTest, TheTabChangeAnimationRunsItsTimerOnlyUntilItEnds) {
    TabDialog dlg;
    dlg.pinLast = false;
    dlg.Open();
    dlg.bar->EnableAnimateChangeTab(1);
    dlg.bar->SetUpdataRect(CRect(100, 0, 600, 500));
    dlg.bar->SetSelectItem(2);
    EXPECT_TRUE(dlg.bar->IsAnimating());
    const UINT timer = dlg.GetPaintManager().GetTimerID(dlg.bar, MTabCtrl::kAnimationTimer);
    EXPECT_NE(timer, 0u);
    // A tenth of the bar's height every 30 ms: ten steps.
    display->AdvanceTime(9 * MTabCtrl::kAnimationMs);
    EXPECT_TRUE(dlg.bar->IsAnimating());
    display->AdvanceTime(MTabCtrl::kAnimationMs);
    EXPECT_FALSE(dlg.bar->IsAnimating());
    EXPECT_EQ(dlg.GetPaintManager().SetTimer(dlg.bar, MTabCtrl::kAnimationTimer, 30), 1)
        << "the timer was stopped";
    EXPECT_EQ(dlg.Visible(), (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(TabTest, DeletingATabTakesThePageMadeInsideTheBarAlong) {
    TabDialog dlg;
    dlg.pinLast = false;
    dlg.Open();
    LumoUI::MControl* inner = dlg.bar->CreatePanel(L"MTabLayout", 50, CRect(0, 400, 80, 480));
    ASSERT_NE(inner, nullptr);
    dlg.bar->InsertItem(9, L"Inner", L"", inner, 4, 0);
    ASSERT_EQ(dlg.bar->GetItemCount(), 5);
    EXPECT_EQ(dlg.bar->GetControl(50), inner);
    dlg.bar->SetSelectItem(4);
    dlg.bar->DeleteItem(4);
    EXPECT_EQ(dlg.bar->GetItemCount(), 4);
    EXPECT_EQ(dlg.bar->GetControl(50), nullptr);
    EXPECT_EQ(dlg.bar->GetSelectItem(), 3) << "the selection moved to the last visible tab";
    EXPECT_EQ(dlg.Visible(), (std::vector<int>{0, 0, 0, 1}));
    dlg.bar->DeleteItem(-1);
    dlg.bar->DeleteItem(4);
    EXPECT_EQ(dlg.bar->GetItemCount(), 4);
}

}  // namespace
}  // namespace controlstest
