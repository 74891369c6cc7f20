// A tab bar: tabs with an icon (a state strip: normal, hover, selected) and a text, laid out
// left to right (horizontal bar) or top to bottom (vertical bar), each with the page it shows
// while it is selected. Selecting a tab, by click or SetSelectItem, notifies the parent
// MN_CLICKED (index, 0) and then shows that tab's page and hides the others.
//
//     auto* tabs = static_cast<MTabCtrl*>(dlg.CreateControl(L"MTabCtrl", 10, bar, L"", 1, 1));
//     tabs->SetTabCtrlWidth(80);        // every tab's width (vertical bar)
//     tabs->SetTabCtrlHeight(80);       // every tab's height
//     tabs->SetTabType(TAB_VERTICAL);
//     tabs->InsertItem(0, L"Home", L"icon/tab_home.png", homePage, 4, 0);
//     ...
//     tabs->SetItemWidth(80, 80, 1);
//     tabs->SetItemHeight(80, 80, 1);
//     tabs->SetSelectItem(0);
//
// Tabs take the size the bar gives them; a program may move one afterwards by writing the
// rectangle of GetItemInfo (a tab pinned to the bottom edge), until the next layout.
#pragma once

#include <vector>

#include "lumoui/controls/tab_item_info.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

enum TAB_TYPE { TAB_HORIZONTAL = 0, TAB_VERTICAL = 1 };

class LUMOUI_API MTabCtrl : public MControlFont {
public:
    // The control timer of the tab-change animation.
    static constexpr UINT kAnimationTimer = 100;
    static constexpr UINT kAnimationMs = 30;

    MTabCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    ~MTabCtrl() override;

    // --- MControl ---
    // Notifications of controls inside the bar pass on to its parent unchanged.
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    void DrawControl(HDC& dc, CRect clip) override;
    int DrawSubControls(HDC& dc, CRect clip) override;
    // Over the strip of tabs only a visible tab wants the mouse (gaps let it through); off
    // the strip the bar does.
    int OnCheckMouseResponse(UINT flags, CPoint pt) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;
    // Stores the rectangle, works out the tab size again and lays the tabs out.
    void SetControlRect(CRect rect) override;
    // The pages follow the bar: hidden with it, the selected one shown with it.
    void SetControlVisible(int visible) override;
    void SetControlWndVisible(int visible) override;
    int OnControlTimer() override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    // Selects the tab under the point; a release at a coordinate of 0 or less (the window
    // lost activation) is ignored.
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    // The wheel over the selected tab goes to its page.
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;
    // Keys go to the selected tab's page.
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;
    virtual int OnControlKeyUp(UINT vk, UINT repeat, UINT modifier);

    // --- tabs ---
    // Appends a tab; its image (skin-relative) is a strip of `count` frames (3 for -1), its
    // width `width` (the frame width for 0). 1.
    int InsertItem(UINT id, const wchar_t* text, const wchar_t* imagePath, MControl* page,
                   int count, int width);
    // Removes a tab (a page that is a child of the bar goes with it).
    void DeleteItem(int index);
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    // None, 0 or nothing for an index out of range.
    TabItemInfo* GetItemInfo(int index);
    int GetItemID(int index) const;
    int GetItemVisible(int index) const;
    int SetItemText(int index, const CString& text);  // no repaint
    void SetItemVisible(int index, int visible);
    // Selects a tab: MN_CLICKED (index, 0) to the parent, then the pages; the previous
    // selection. The current selection (nothing done) for the same index or one out of range.
    int SetSelectItem(int index);
    int GetSelectItem() const { return selected_; }
    int GetHoverItem() const { return hovered_; }

    // --- sizes (plain stores: call them before inserting, or follow with RefreshItems) ---
    // The requested tab width and its minimum: tabs share the bar's width between those
    // (horizontal bar). With `refresh`, the tabs are laid out again when it changed.
    void SetItemWidth(int width, int minWidth, int refresh);
    // The same for the tab height of a vertical bar.
    void SetItemHeight(int height, int minHeight, int refresh);
    void SetTabCtrlWidth(int width) { barWidth_ = width; }
    void SetTabCtrlHeight(int height) { barHeight_ = height; }
    int GetCtrlWidth() const { return barWidth_; }
    int GetCtrlHeight() const { return barHeight_; }
    void SetLeftRightPading(int left, int right);
    void SetTopBottomPading(int top, int bottom);
    void SetTabType(TAB_TYPE type) { type_ = type; }
    TAB_TYPE GetTabType() const { return type_; }
    void EnableAnimateChangeTab(int on) { animate_ = on; }
    void SetUpdataRect(CRect rect) { animationRect_ = rect; }
    bool IsAnimating() const { return animating_; }
    // Lays the tabs out, keeps the selection in range and shows only the selected tab's page.
    void RefreshItems();

    // A control made by class name inside the bar (a container's factory).
    MControl* CreatePanel(const wchar_t* className, UINT id, CRect rect);
    // Whether `pt` hits the tab's badge (which is always empty).
    int PtInTabButton(CPoint pt, TabItemInfo& item) const;
    void SetTabTooltip(int index, const CString& text);
    void ClearTabTooltip() {}

private:
    bool Vertical() const { return type_ == TAB_VERTICAL; }
    bool InRange(int index) const { return index >= 0 && index < GetItemCount(); }
    // The share of the bar each tab gets between `minimum` and `requested`.
    int ShareOf(int extent, int requested, int minimum) const;
    int ComputeItemWidth() const;
    int ComputeItemHeight() const;
    // Every page visible exactly when its tab is the selected one.
    void ShowSelectedPage();
    // The strip the tabs lie in.
    CRect Strip() const;
    void DrawVertical(HDC& dc);
    void DrawHorizontal(HDC& dc);

    TAB_TYPE type_ = TAB_HORIZONTAL;
    std::vector<TabItemInfo> items_;
    std::vector<CRect> separators_;
    int itemWidth_ = 0;  // horizontal layout
    int requestedWidth_ = 0;
    int minimumWidth_ = 0;
    int barHeight_ = 0;
    int itemHeight_ = 0;  // vertical layout
    int requestedHeight_ = 0;
    int minimumHeight_ = 0;
    int barWidth_ = 0;
    int tooltipIndex_ = -1;
    int hovered_ = -1;
    int selected_ = -1;
    int previous_ = -1;
    int animate_ = 0;
    int animationDivisor_ = 10;
    int offsetX_ = 0;
    int offsetY_ = 0;
    CRect animationRect_;
    int padLeft_ = 0;
    int padRight_ = 0;
    int padTop_ = 0;
    int padBottom_ = 0;
    int pressed_ = 0;
    int lastTooltipIndex_ = -1;
    bool animating_ = false;
};

}  // namespace LumoUI
