#include "lumoui/core/m_panel.h"

#include <algorithm>

#include "lumoui/core/control_factory.h"
#include "lumoui/core/control_list.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/scroll_bar_factory.h"

namespace LumoUI {

namespace {

int Offset(int content, int visible, const MScroll& bar) {
    const int maximum = bar.GetScrollMaxRange();
    if (content <= visible || maximum < 1) {
        return 0;
    }
    // In 64 bits: a long list's content height times its position passes 2^31.
    return static_cast<int>(static_cast<long long>(content - visible) * bar.GetScrollCurrentPos() /
                            maximum);
}

}  // namespace

MPanel::MPanel(MObject* parent, UINT id, CRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1) {
    dblClk_ = 1;
    vscroll_ = static_cast<MScroll*>(
        AddControl(MakeScrollBar(ScrollBarKind::kVertical, this, 1, CRect(), 0)));
    hscroll_ = static_cast<MScroll*>(
        AddControl(MakeScrollBar(ScrollBarKind::kHorizontal, this, 2, CRect(), 0)));
    MPanel::SetControlRect(rect);
}

LRESULT MPanel::OnControlUpdate(CRect rect, int code, MControl* control) {
    const DWORD back = manager_ != nullptr ? manager_->GetBackColor() : 0;
    if (code != 0 && control != nullptr) {
        control->SetUpdate(0, back);
    }
    // The child of this panel that holds the requester.
    MControl* own = control;
    while (own != nullptr && own->GetParantObject() != this) {
        own = dynamic_cast<MControl*>(own->GetParantObject());
    }
    // Requests reach here on the window's thread only (RequestUpdate queues the others), and
    // only that thread changes the children: they are read without the lock, which a caller
    // below this panel may hold while the request climbs (see MControl::LockControls).
    bool later = false;
    for (const auto& child : GetControls()) {
        if (later && child->IsVisible() && RectsOverlap(child->GetRect(), rect)) {
            child->SetUpdate(0, back);
        }
        later = later || child.get() == own;
    }
    UpdateControl(0, 0);
    return 0;
}

void MPanel::InitControl(PaintManager* manager) {
    initialized_ = 1;
    vscroll_->SetManager(manager);
    hscroll_->SetManager(manager);
}

void MPanel::DrawControl(HDC&, CRect) {}

bool MPanel::ContentFits() const {
    // Also asked by animation ticks off the window's thread: the rectangle is read locked.
    const CRect rect = GetRect();
    return !enableScroll_ || (virtualHeight_ <= rect.Height() && virtualWidth_ <= rect.Width());
}

bool MPanel::IsScrollBar(const MControl* child) const {
    return child == vscroll_ || child == hscroll_;
}

CRect MPanel::ViewRect() const {
    CRect view = rect_;
    if (vscroll_->IsVisible()) {
        view.right -= kScrollThickness;
    }
    if (hscroll_->IsVisible()) {
        view.bottom -= kScrollThickness;
    }
    return view;
}

int MPanel::DrawSubControls(HDC& dc, CRect clip) {
    if (ContentFits()) {
        return MControlFont::DrawSubControls(dc, clip);
    }
    const CPoint offset(GetScrollOffsetX(), GetScrollOffsetY());
    ListLock lock = LockControls();
    if (offset != drawnOffset_) {
        // What lies beneath the children moved: their caches hold the old background.
        drawnOffset_ = offset;
        const DWORD back = manager_ != nullptr ? manager_->GetBackColor() : 0;
        for (const auto& child : GetControls()) {
            if (!IsScrollBar(child.get())) {
                child->SetUpdate(0, back);
            }
        }
    }
    // The children at their content coordinates, moved by the scrolling and kept inside the
    // panel; only those in view are drawn. The bars go on top, in place.
    CRect shown;
    if (shown.IntersectRect(clip, rect_)) {
        CRect contentClip = shown;
        contentClip.OffsetRect(offset.x, offset.y);
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(shown);
        dc.OffsetViewportOrg(-offset.x, -offset.y);
        for (const auto& child : GetControls()) {
            if (!IsScrollBar(child.get()) && child->IsVisible()) {
                child->Draw(dc, contentClip);
            }
        }
        dc.RestoreDC(saved);
    }
    for (MScroll* bar : {vscroll_, hscroll_}) {
        if (bar->IsVisible()) {
            bar->Draw(dc, clip);
        }
    }
    return 1;
}

void MPanel::SetUpdate(int valid, DWORD backColor) {
    if (ContentFits()) {
        MControlFont::SetUpdate(valid, backColor);
        return;
    }
    update_ = valid;
    // The children in view, at their content coordinates, and the bars in place.
    CRect view = rect_;
    view.OffsetRect(GetScrollOffsetX(), GetScrollOffsetY());
    ListLock lock = LockControls();
    for (const auto& child : GetControls()) {
        const CRect area = IsScrollBar(child.get()) ? rect_ : view;
        if (RectsOverlap(child->GetRect(), area)) {
            child->SetUpdate(valid, backColor);
        }
    }
}

int MPanel::GetScrollOffsetY() const {
    return Offset(virtualHeight_, rect_.Height(), *vscroll_);
}

int MPanel::GetScrollOffsetX() const {
    return Offset(virtualWidth_, rect_.Width(), *hscroll_);
}

int MPanel::OnMousePointChange(CPoint& pt) {
    if (!enableScroll_) {
        return 0;
    }
    // Out of view (or on a bar) the point meets no child, while no button is held: the
    // children scrolled out of view must not be hovered or pressed there. A child that holds
    // the button keeps following the point wherever it goes.
    if (!ContentFits() && !mouseDownInside_ && !ViewRect().PtInRect(pt)) {
        pt = kOutOfView;
        return 1;
    }
    pt.Offset(GetScrollOffsetX(), GetScrollOffsetY());
    return 1;
}

LRESULT MPanel::OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
    ListLock lock = LockControls();
    const ControlList& children = GetControls();
    for (size_t i = 0; i < children.size(); ++i) {
        if (const LRESULT result = children[i]->OnWindowMessage(msg, wparam, lparam)) {
            return result;
        }
    }
    return 0;
}

LRESULT MPanel::OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) {
    return parent_ != nullptr ? parent_->OnBaseMessage(id, code, wparam, lparam) : 0;
}

void MPanel::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    virtualHeight_ = 0;
    virtualWidth_ = 0;
    vscroll_->SetRect(CRect(rect.right - kScrollThickness, rect.top, rect.right, rect.bottom));
    hscroll_->SetRect(CRect(rect.left, rect.bottom - kScrollThickness, rect.right, rect.bottom));
    UpdateScrollBars();
}

void MPanel::UpdateScrollBars() {
    const auto fit = [](MScroll& bar, int visible, int content) {
        bar.SetScrollMaxRange(content);
        if (bar.GetScrollCurrentPos() > std::max(0, content)) {
            bar.SetScrollCurrentPos(std::max(0, content));
        }
        bar.SetVisible(visible < content ? 1 : 0);
    };
    fit(*vscroll_, rect_.Height(), virtualHeight_);
    fit(*hscroll_, rect_.Width(), virtualWidth_);
}

void MPanel::SetVirtualHeight(int height) {
    virtualHeight_ = height;
    UpdateScrollBars();
}

void MPanel::SetVirtualWidth(int width) {
    virtualWidth_ = width;
    UpdateScrollBars();
}

void MPanel::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    ListLock lock = LockControls();
    for (const auto& child : GetControls()) {
        if (child->IsEnabled() != IsEnabled()) {
            child->SetEnabled(IsEnabled());
        }
    }
}

int MPanel::OnControlScroll(int, UINT direction, CPoint) {
    if (!enableScroll_ || virtualHeight_ < rect_.Height()) {
        return 0;
    }
    const int old = vscroll_->GetScrollCurrentPos();
    const int step = vscroll_->GetScrollStep();
    const int moved = std::clamp(old + (direction == 1 ? step : -step), 0,
                                 std::max(0, vscroll_->GetScrollMaxRange()));
    vscroll_->SetScrollCurrentPos(moved);
    if (moved == old) {
        return 0;
    }
    UpdateControl(1, 0);
    vscroll_->UpdateControl(1, 0);
    return 1;
}

MControl* MPanel::CreateControl(UINT kind, MObject* parent, const wchar_t* className, UINT id,
                                CRect rect, const wchar_t* text, int visible, int enabled) {
    std::unique_ptr<MControl> control = ConstructControl(
        ControlFactory::kContainer, {kind, parent, className, id, rect, text, visible, enabled});
    if (control == nullptr) {
        return nullptr;
    }
    return kind == 0 ? AddArea(std::move(control)) : AddControl(std::move(control));
}

MControl* MPanel::CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* text,
                                int visible, int enabled) {
    return CreateControl(1, this, className, id, rect, text, visible, enabled);
}

MControl* MPanel::CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* text,
                             int visible, int enabled) {
    return CreateControl(0, this, className, id, rect, text, visible, enabled);
}

int MPanel::OnControlKeyUp(UINT, UINT, UINT) {
    return 0;
}

CRect WindowRectOf(const MControl& control) {
    CRect rect = control.GetRect();
    const MControl* child = &control;
    while (const auto* parent = dynamic_cast<const MControl*>(child->GetParantObject())) {
        const auto* panel = dynamic_cast<const MPanel*>(parent);
        const UINT id = child->GetControlID();
        if (panel != nullptr && panel->GetEnableScroll() && id != 1 && id != 2) {
            rect.OffsetRect(-panel->GetScrollOffsetX(), -panel->GetScrollOffsetY());
        }
        child = parent;
    }
    return rect;
}

}  // namespace LumoUI
