/*
 * Keeps a vector of tabs, each with an image strip, a text and an optional page. RefreshItems
 * places them in a row or a column from the padded top-left corner, keeps selected_ within the tab
 * count and shows only the selected tab's page. The size along the bar comes from ShareOf, which
 * divides the padded bar extent among the tabs. Drawing prerenders every state into bands of a
 * memory DC, copies the normal band to the screen, and overlays the hovered and then the selected
 * tab from their bands. Mouse moves set hovered_ and the tooltip, a release selects, and keys and
 * the wheel go to the selected page.
 */
#include "lumoui/controls/m_tab_ctrl.h"

#include <algorithm>

#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/notifications.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

constexpr int kColumns = 4;  // vertical bar: normal, hover, selected, (not shown)
constexpr int kRows = 3;     // horizontal bar: normal, hover, selected
// Point size of the tab text in a vertical bar.
constexpr int kTextSize = 13;
// Height of the text box drawn below a vertical tab's icon.
constexpr int kTextBand = 36;
// Text colour in the normal column; the other columns use kLitTextColor.
constexpr Color kTextColor{0xFFFFFFFF};
constexpr Color kLitTextColor{0xFF11A9FD};

}  // namespace

MTabCtrl::MTabCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    hAlign_ = 1;
}

MTabCtrl::~MTabCtrl() {
    if (manager_ != nullptr) {
        // Stops any timer the manager keeps for this control, including the animation timer.
        manager_->KillTimer(this);
    }
}

// --- tabs ---

int MTabCtrl::InsertItem(UINT id, const wchar_t* text, const wchar_t* imagePath, MControl* page,
                         int count, int width) {
    TabItemInfo item;
    item.text = text != nullptr ? text : L"";
    item.id = id;
    item.page = page;
    // -1 means a 3-frame strip; 0 or negative counts become 1, so the division below never divides
    // by zero.
    item.count = count == -1 ? 3 : std::max(1, count);
    if (imagePath != nullptr && imagePath[0] != 0) {
        item.image = MRender::LoadImageFromFile(GetSkinFolder() + imagePath);
    }
    if (item.image) {
        // Frames lie side by side: a 240-pixel-wide strip with count 4 gives 60-pixel frames.
        item.frameWidth = item.image->GetWidth() / item.count;
        item.imageHeight = item.image->GetHeight();
    }
    // A provisional rectangle; its width is what RefreshItems falls back on when itemWidth_ is 0,
    // so width 0 means the frame width.
    item.rect = CRect(rect_.left, rect_.top, rect_.left + (width != 0 ? width : item.frameWidth),
                      rect_.bottom);
    items_.push_back(std::move(item));
    // separators_ is kept the same length as items_.
    separators_.emplace_back();
    if (Vertical()) {
        // Only the size along the bar is recomputed, because it depends on how many tabs share the
        // bar.
        itemHeight_ = ComputeItemHeight();
    } else {
        itemWidth_ = ComputeItemWidth();
    }
    // Always laid out, so that the new tab's page is shown only while it is selected.
    RefreshItems();
    return 1;
}

void MTabCtrl::DeleteItem(int index) {
    if (!InRange(index)) {
        return;
    }
    MControl* page = items_[static_cast<size_t>(index)].page;
    items_.erase(items_.begin() + index);
    separators_.pop_back();
    // Indices after the erased tab shift, so the hover and tooltip indices are reset rather than
    // left pointing at the wrong tab.
    hovered_ = -1;
    tooltipIndex_ = -1;
    // Only a page that is a child of the bar is removed; a page owned elsewhere is left where it
    // is.
    if (page != nullptr && page->GetParantObject() == this) {
        RemoveControl(page);
    }
    if (Vertical()) {
        itemHeight_ = ComputeItemHeight();
    } else {
        itemWidth_ = ComputeItemWidth();
    }
    // selected_ stays a plain index: deleting a tab before it makes the following tab selected,
    // and RefreshItems fixes an index past the end.
    RefreshItems();
}

TabItemInfo* MTabCtrl::GetItemInfo(int index) {
    return InRange(index) ? &items_[static_cast<size_t>(index)] : nullptr;
}

int MTabCtrl::GetItemID(int index) const {
    return InRange(index) ? static_cast<int>(items_[static_cast<size_t>(index)].id) : 0;
}

int MTabCtrl::GetItemVisible(int index) const {
    return InRange(index) ? items_[static_cast<size_t>(index)].visible : 0;
}

int MTabCtrl::SetItemText(int index, const CString& text) {
    if (!InRange(index)) {
        return 0;
    }
    items_[static_cast<size_t>(index)].text = text;
    return 1;
}

void MTabCtrl::SetItemVisible(int index, int visible) {
    if (!InRange(index)) {
        return;
    }
    items_[static_cast<size_t>(index)].visible = visible ? 1 : 0;
    RefreshItems();
}

int MTabCtrl::SetSelectItem(int index) {
    // -1 cannot be passed to clear the selection; it is out of range and returns the current one.
    if (index == selected_ || !InRange(index)) {
        return selected_;
    }
    const int previous = selected_;
    // previous_ tells OnControlTimer which way the pages slide.
    previous_ = previous;
    selected_ = index;
    hovered_ = -1;
    // The parent hears of the choice before the pages change.
    SendMessageW(MN_CLICKED, static_cast<UINT>(index), 0);
    ShowSelectedPage();
    // The animation runs only when enabled and a manager exists; offsets restart at 0 for each
    // change.
    if (animate_ && manager_ != nullptr) {
        offsetX_ = 0;
        offsetY_ = 0;
        animating_ = true;
        manager_->SetTimer(this, kAnimationTimer, kAnimationMs);
    }
    UpdateControl(0, 0);
    return previous;
}

// --- layout ---

void MTabCtrl::SetLeftRightPading(int left, int right) {
    padLeft_ = left;
    padRight_ = right;
}

void MTabCtrl::SetTopBottomPading(int top, int bottom) {
    padTop_ = top;
    padBottom_ = bottom;
}

// Worked example with extent 400, requested 120 and minimum 80. Three tabs get a share of 133,
// which is capped to 120. Five tabs get exactly 80. Six tabs get 66, which is raised to 80, so the
// tabs overrun the bar. A minimum of 0 or less turns sharing off.
int MTabCtrl::ShareOf(int extent, int requested, int minimum) const {
    if (minimum <= 0 || items_.empty()) {
        return requested;
    }
    const int share = extent / GetItemCount();
    return share < minimum ? minimum : share >= requested ? requested : share;
}

int MTabCtrl::ComputeItemWidth() const {
    // The extent is the bar width minus both side paddings.
    return ShareOf(rect_.right - padRight_ - padLeft_ - rect_.left, requestedWidth_, minimumWidth_);
}

int MTabCtrl::ComputeItemHeight() const {
    return ShareOf(rect_.bottom - padBottom_ - padTop_ - rect_.top, requestedHeight_,
                   minimumHeight_);
}

void MTabCtrl::SetItemWidth(int width, int minWidth, int refresh) {
    requestedWidth_ = width;
    minimumWidth_ = minWidth;
    // With no tabs only the request is stored; the next InsertItem computes the size from it.
    if (items_.empty()) {
        return;
    }
    const int computed = ComputeItemWidth();
    if (computed != itemWidth_) {
        itemWidth_ = computed;
        // The layout is redone only when the size changed and the caller asked for it.
        if (refresh) {
            RefreshItems();
        }
    }
}

void MTabCtrl::SetItemHeight(int height, int minHeight, int refresh) {
    requestedHeight_ = height;
    minimumHeight_ = minHeight;
    if (items_.empty()) {
        return;
    }
    const int computed = ComputeItemHeight();
    if (computed != itemHeight_) {
        itemHeight_ = computed;
        if (refresh) {
            RefreshItems();
        }
    }
}

void MTabCtrl::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    if (items_.empty()) {
        return;
    }
    if (Vertical()) {
        itemHeight_ = ComputeItemHeight();
    } else {
        itemWidth_ = ComputeItemWidth();
    }
    RefreshItems();
}

void MTabCtrl::RefreshItems() {
    // Layout starts at the padded top-left corner and advances one tab at a time.
    int x = rect_.left + padLeft_;
    int y = rect_.top + padTop_;
    for (TabItemInfo& item : items_) {
        if (!item.visible) {
            // An empty rectangle takes no room and fails every hit test.
            item.rect = CRect();
            continue;
        }
        // A tab that was hidden has no width of its own any more: its picture's then.
        const int ownWidth = item.rect.Width() > 0 ? item.rect.Width() : item.frameWidth;
        if (Vertical()) {
            // The width comes from barWidth_, else from the tab's own width. The height comes from
            // barHeight_, then itemHeight_, then the image height: with barHeight_ 0 and
            // itemHeight_ 80, every tab is 80 high.
            const int width = barWidth_ != 0 ? barWidth_ : ownWidth;
            const int height = barHeight_ != 0    ? barHeight_
                               : itemHeight_ != 0 ? itemHeight_
                                                  : item.imageHeight;
            item.rect = CRect(x, y, x + width, y + height);
            // Vertical tabs are separated by a 1-pixel gap.
            y += height + 1;
        } else {
            // Horizontal tabs touch with no gap, and each is as high as the bar, or as its image
            // when barHeight_ is 0.
            const int width = itemWidth_ != 0 ? itemWidth_ : ownWidth;
            const int height = barHeight_ != 0 ? barHeight_ : item.imageHeight;
            item.rect = CRect(x, y, x + width, y + height);
            x += width;
        }
    }
    const int count = GetItemCount();
    // A selection past the end moves to the last visible tab, or to -1 when none is visible. A
    // hidden tab still in range stays selected.
    if (selected_ >= count) {
        selected_ = -1;
        for (int i = count - 1; i >= 0 && selected_ < 0; --i) {
            if (items_[static_cast<size_t>(i)].visible) {
                selected_ = i;
            }
        }
    }
    if (hovered_ >= count) {
        hovered_ = -1;
    }
    // Runs after the selection fix so the right page is shown.
    ShowSelectedPage();
    UpdateControl(1, 0);
}

void MTabCtrl::ShowSelectedPage() {
    for (int i = 0; i < GetItemCount(); ++i) {
        MControl* page = items_[static_cast<size_t>(i)].page;
        if (page != nullptr) {
            // A page shows only while the bar itself is visible and its tab is selected.
            page->SetVisible(visible_ && i == selected_ ? 1 : 0);
        }
    }
}

void MTabCtrl::SetControlVisible(int visible) {
    MControlFont::SetControlVisible(visible);
    ShowSelectedPage();
}

// Window visibility changes are ignored; pages follow only SetControlVisible.
void MTabCtrl::SetControlWndVisible(int) {}

CRect MTabCtrl::Strip() const {
    CRect strip = rect_;
    if (Vertical()) {
        // The vertical strip is the left barWidth_ pixels; with barWidth_ 0 it is empty, so every
        // point counts as off the strip.
        strip.right = std::min(strip.right, strip.left + barWidth_);
    } else {
        strip.bottom = std::min(strip.bottom, strip.top + barHeight_);
    }
    return strip;
}

// --- input ---

int MTabCtrl::OnCheckMouseResponse(UINT, CPoint pt) {
    if (!Strip().PtInRect(pt)) {
        return 1;
    }
    for (const TabItemInfo& item : items_) {
        if (item.visible && item.rect.PtInRect(pt)) {
            return 1;
        }
    }
    return 0;
}

int MTabCtrl::OnControlMouseMove(UINT, CPoint pt) {
    const int before = hovered_;
    // On leaving the bar the tooltip is cleared only if the manager's current tooltip belongs to
    // this control.
    if (!rect_.PtInRect(pt)) {
        hovered_ = -1;
        tooltipIndex_ = -1;
        if (manager_ != nullptr && manager_->GetTooltipCtrlID() == id_) {
            ClearTooltip();
        }
    } else if (InRange(hovered_) && items_[static_cast<size_t>(hovered_)].rect.PtInRect(pt)) {
        // The tab's text shows as its tooltip from the second move inside it.
        if (tooltipIndex_ != hovered_) {
            tooltipIndex_ = hovered_;
            const TabItemInfo& item = items_[static_cast<size_t>(hovered_)];
            SetTooltip(item.text, item.rect);
        }
        // Staying inside the hovered tab needs no repaint.
        return 1;
    } else {
        // The pointer is over a gap or another tab, so the hovered tab is searched afresh.
        hovered_ = -1;
        tooltipIndex_ = -1;
        ClearTooltip();
        for (int i = 0; i < GetItemCount(); ++i) {
            const TabItemInfo& item = items_[static_cast<size_t>(i)];
            if (item.visible && item.rect.PtInRect(pt)) {
                hovered_ = i;
                break;
            }
        }
    }
    // Repaint only when the hovered tab changed.
    if (hovered_ == before) {
        return 0;
    }
    UpdateControl(0, 0);
    return 1;
}

int MTabCtrl::OnControlLButtonDown(UINT, CPoint) {
    pressed_ = 1;
    return 1;
}

int MTabCtrl::OnControlLButtonUp(UINT, CPoint pt) {
    if (pt.x <= 0 || pt.y <= 0) {
        return 0;
    }
    // hovered_ comes from the last mouse move, and the release point must also lie inside that
    // tab.
    if (InRange(hovered_) && items_[static_cast<size_t>(hovered_)].rect.PtInRect(pt)) {
        SetSelectItem(hovered_);
    }
    pressed_ = 0;
    UpdateControl(0, 0);
    return 1;
}

int MTabCtrl::OnControlScroll(int kind, UINT direction, CPoint pt) {
    if (!InRange(selected_)) {
        return 0;
    }
    const TabItemInfo& item = items_[static_cast<size_t>(selected_)];
    // The wheel reaches the page only over the selected tab's own rectangle, not over the page
    // area.
    if (item.page == nullptr || !item.rect.PtInRect(pt)) {
        return 0;
    }
    return item.page->OnScroll(kind, direction, pt);
}

int MTabCtrl::OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) {
    if (!InRange(selected_) || items_[static_cast<size_t>(selected_)].page == nullptr) {
        return 0;
    }
    return items_[static_cast<size_t>(selected_)].page->OnKeyDown(vk, repeat, modifier);
}

int MTabCtrl::OnControlKeyUp(UINT, UINT, UINT) {
    // Key releases are never handled here.
    return 0;
}

LRESULT MTabCtrl::OnBaseMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    return OnMessage(id, code, wparam, lparam);
}

LRESULT MTabCtrl::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    // Returns 0 when there is no parent.
    return parent_ != nullptr ? parent_->OnBaseMessage(id, code, wparam, lparam) : 0;
}

// --- animation ---

int MTabCtrl::OnControlTimer() {
    if (!animating_) {
        return 0;
    }
    // Each 30 ms tick moves by extent / divisor. Width 400 and divisor 10 give 40 pixels per tick:
    // forward the offset climbs to 400, backward it falls to -400, where extent + offset < 1. Both
    // end after 10 ticks.
    const int extent = Vertical() ? rect_.Height() : rect_.Width();
    const int step = extent / std::max(1, animationDivisor_);
    int& offset = Vertical() ? offsetY_ : offsetX_;
    bool done = false;
    if (selected_ > previous_) {
        offset += step;
        done = offset >= extent;
    } else {
        offset -= step;
        done = extent + offset < 1;
    }
    // A step of 0 (a bar narrower than the divisor) would never finish, so it ends the animation
    // at once.
    if (done || step <= 0) {
        animating_ = false;
        if (manager_ != nullptr) {
            manager_->KillTimer(this, kAnimationTimer);
        }
    }
    // Only animationRect_, set through SetUpdataRect, is repainted.
    UpdateControl(animationRect_, 0, 0);
    return 1;
}

// --- other ---

MControl* MTabCtrl::CreatePanel(const wchar_t* className, UINT id, CRect rect) {
    std::unique_ptr<MControl> panel =
        ConstructControl(ControlFactory::kContainer, {1, this, className, id, rect, L"", 1, 1});
    // nullptr when the factory builds nothing for the name.
    return panel != nullptr ? AddControl(std::move(panel)) : nullptr;
}

int MTabCtrl::PtInTabButton(CPoint pt, TabItemInfo& item) const {
    // Tests only the tab's badge rectangle.
    return item.badgeRect.PtInRect(pt) ? 1 : 0;
}

void MTabCtrl::SetTabTooltip(int index, const CString&) {
    // Only the index is recorded; the text is not used.
    lastTooltipIndex_ = index;
}

// --- drawing ---

int MTabCtrl::DrawSubControls(HDC& dc, CRect clip) {
    return MControlFont::DrawSubControls(dc, clip);
}

void MTabCtrl::DrawControl(HDC& dc, CRect) {
    // A zero-size bar draws nothing.
    if (rect_.Width() <= 0 || rect_.Height() <= 0) {
        return;
    }
    if (Vertical()) {
        DrawVertical(dc);
    } else {
        DrawHorizontal(dc);
    }
}

void MTabCtrl::DrawVertical(HDC& dc) {
    // One column per state; with barWidth_ 0 the column is the whole bar width.
    const int column = barWidth_ > 0 ? barWidth_ : rect_.Width();
    const int height = rect_.Height();
    if (!GetUpdate()) {
        // The memory DC holds kColumns state copies of the bar side by side.
        UpdateMemDC(dc, kColumns * column, height);
        const FontFamily* family = GetFontFamily(fontFace_.c_str());
        // Falls back to a default Font when the face is not found.
        const Font font = family != nullptr ? Font(*family, kTextSize, fontStyle_) : Font();
        StringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(StringAlignmentCenter);
        format.SetLineAlignment(StringAlignmentCenter);
        Graphics graphics(MemDC());
        graphics.SetTextRenderingHint(renderingHint_);
        for (int c = 0; c < kColumns; ++c) {
            // Each column starts with what lies under the bar on screen, so transparent icon
            // pixels show the background.
            MemDC().BitBlt(c * column, 0, column, height, dc, rect_.left, rect_.top);
            for (const TabItemInfo& item : items_) {
                if (!item.visible) {
                    continue;
                }
                const int left = c * column + item.rect.left - rect_.left;
                const int top = item.rect.top - rect_.top;
                const int itemWidth = item.rect.Width();
                const int itemHeight = item.rect.Height();
                if (item.image) {
                    // Columns past the strip's last frame reuse it: a 3-frame strip draws frame 2
                    // in column 3.
                    const int frame = std::min(c, item.count - 1);
                    const CRect source(frame * item.frameWidth, 0, (frame + 1) * item.frameWidth,
                                       item.imageHeight);
                    // The icon is centred across the tab, and vertically with 25 pixels held back
                    // for the text. An 80-high tab with a 40-high icon puts it at top + 7.
                    const CPoint at(left + (itemWidth - item.frameWidth) / 2,
                                    top + (itemHeight - item.imageHeight - 25) / 2);
                    graphics.DrawImage(item.image.get(),
                                       CRect(at, CSize(item.frameWidth, item.imageHeight)), source);
                }
                if (!item.text.empty()) {
                    // The text band sits below the icon: an 80-high tab with a 40-high icon gives
                    // textTop = top + 40 + 2 + 3 = top + 45.
                    const int textTop = top + item.imageHeight +
                                        (itemHeight - item.imageHeight - kTextBand) / 2 + 3;
                    graphics.DrawString(
                        item.text, font,
                        RectF(CRect(left, textTop, left + itemWidth, textTop + kTextBand)), format,
                        c == 0 ? kTextColor : kLitTextColor);
                }
            }
        }
    }
    // The normal column goes to the screen, no wider than the bar.
    dc.BitBlt(rect_.left, rect_.top, std::min(column, rect_.Width()), height, MemDC(), 0, 0);
    // The hovered tab from its column, then the selected one from its own, so a hovered
    // selected tab keeps the selected look.
    for (const auto& [index, c] : {std::pair{hovered_, 1}, std::pair{selected_, 2}}) {
        if (!InRange(index) || !items_[static_cast<size_t>(index)].visible) {
            continue;
        }
        const CRect r = items_[static_cast<size_t>(index)].rect;
        // Each overlay is copied from the same tab position in state column c.
        dc.BitBlt(r.left, r.top, r.Width(), r.Height(), MemDC(), c * column + r.left - rect_.left,
                  r.top - rect_.top);
    }
}

void MTabCtrl::DrawHorizontal(HDC& dc) {
    const int width = rect_.Width();
    // The band height is barHeight_ clamped to the control height, or the full height.
    const int band = barHeight_ > 0 ? std::min(barHeight_, rect_.Height()) : rect_.Height();
    if (!GetUpdate()) {
        // The memory DC holds 2 × kRows bands: rows 0 to 2 are the states and the second half is a
        // copy.
        UpdateMemDC(dc, width, 2 * kRows * band);
        Graphics graphics(MemDC());
        for (int row = 0; row < kRows; ++row) {
            MemDC().BitBlt(0, row * band, width, band, dc, rect_.left, rect_.top);
            for (const TabItemInfo& item : items_) {
                if (!item.visible || !item.image) {
                    continue;
                }
                // Normal, hover and (where the strip has it) selected frames, so that the
                // selected tab shows.
                const int frame = std::min(row, item.count - 1);
                const CRect source(frame * item.frameWidth, 0, (frame + 1) * item.frameWidth,
                                   item.imageHeight);
                // The icon is centred across the tab and placed padTop_ + 10 below the top of its
                // band.
                const CPoint at(
                    item.rect.left - rect_.left + (item.rect.Width() - item.frameWidth) / 2,
                    row * band + padTop_ + 10);
                graphics.DrawImage(item.image.get(),
                                   CRect(at, CSize(item.frameWidth, item.imageHeight)), source);
            }
        }
        // The second half repeats the first.
        MemDC().BitBlt(0, kRows * band, width, kRows * band, MemDC(), 0, 0);
    }
    // The normal row goes to the screen.
    dc.BitBlt(rect_.left, rect_.top, width, band, MemDC(), 0, 0);
    for (const auto& [index, row] : {std::pair{hovered_, 1}, std::pair{selected_, 2}}) {
        if (!InRange(index) || !items_[static_cast<size_t>(index)].visible) {
            continue;
        }
        CRect r = items_[static_cast<size_t>(index)].rect;
        // Clamping keeps a tab taller than the band from copying pixels out of the next row: a
        // 50-high tab in a 40 band copies 40.
        r.bottom = std::min(r.bottom, rect_.top + band);
        dc.BitBlt(r.left, r.top, r.Width(), r.Height(), MemDC(), r.left - rect_.left,
                  row * band + r.top - rect_.top);
    }
}

LUMOUI_REGISTER_CONTROL(MTabCtrl)

}  // namespace LumoUI
