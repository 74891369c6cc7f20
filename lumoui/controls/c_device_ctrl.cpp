/*
 * Lists devices as rows under a mutex, because the rows are changed by a worker while the UI
 * thread draws them and tests points against them. Each state change recounts the connected rows
 * and lays them out again: connected rows first, then inactive ones. Absent rows are never placed,
 * and no row is placed while none is connected. Drawing lays out and copies the rows under the
 * lock, then paints the copy; a press makes the hovered row current and sends MN_PRESSED. Methods
 * ending in Locked expect the caller to hold lock_.
 */
#include "lumoui/controls/c_device_ctrl.h"

#include <algorithm>

#include "lumoui/controls/cached_text.h"
#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/notifications.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/win/win_api.h"

namespace LumoUI {

namespace {

constexpr ARGB kInactiveText = 0xFF808080;

}  // namespace

CDeviceCtrl::CDeviceCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    // Two frames in the strip image: frame 0 for inactive rows and frame 1 for connected rows, as
    // chosen in DrawControl.
    imageCount_ = 2;
}

CDeviceCtrl::~CDeviceCtrl() = default;

void CDeviceCtrl::AddDevice(const CString& name, int vendorId, int productId, int deviceType,
                            bool present) {
    std::lock_guard guard(lock_);
    Device device;
    device.name = name;
    device.vendorId = vendorId;
    device.productId = productId;
    device.deviceType = deviceType;
    // A new row starts inactive or absent, never connected.
    device.state = present ? kInactive : kAbsent;
    device.present = present;
    rows_.push_back(std::move(device));
    LayOutLocked();
}

void CDeviceCtrl::SetDeviceState(int deviceType, int state) {
    {
        std::lock_guard guard(lock_);
        // Only the first row with this device type is changed.
        const auto row = std::find_if(rows_.begin(), rows_.end(), [deviceType](const Device& d) {
            return d.deviceType == deviceType;
        });
        if (row != rows_.end()) {
            row->state = state;
            // Any state other than absent makes the row current; setting a row absent leaves
            // current_ where it was.
            if (state != kAbsent) {
                current_ = static_cast<int>(row - rows_.begin());
            }
        }
        RecountLocked();
        LayOutLocked();
    }
    UpdateControl(1, 0);
}

void CDeviceCtrl::ResetAllState() {
    {
        std::lock_guard guard(lock_);
        for (Device& d : rows_) {
            d.state = kAbsent;
        }
        // Counted at once, so that the list does not report a connected model meanwhile.
        RecountLocked();
        LayOutLocked();
    }
    UpdateControl(1, 0);
}

void CDeviceCtrl::ClearList() {
    {
        std::lock_guard guard(lock_);
        rows_.clear();
        connected_ = 0;
        hover_ = -1;
        current_ = -1;
    }
    UpdateControl(1, 0);
}

int CDeviceCtrl::GetCurDeviceType() const {
    std::lock_guard guard(lock_);
    // Gives 0 while no row is connected, even if a row is still current.
    if (current_ < 0 || current_ >= static_cast<int>(rows_.size()) || connected_ == 0) {
        return 0;
    }
    return rows_[static_cast<size_t>(current_)].deviceType;
}

int CDeviceCtrl::GetDeviceCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(rows_.size());
}

int CDeviceCtrl::GetConnectedCount() const {
    std::lock_guard guard(lock_);
    return connected_;
}

int CDeviceCtrl::GetCurrentRow() const {
    std::lock_guard guard(lock_);
    return current_;
}

int CDeviceCtrl::GetHoverRow() const {
    std::lock_guard guard(lock_);
    return hover_;
}

bool CDeviceCtrl::GetDevice(int index, Device* device) const {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int>(rows_.size())) {
        return false;
    }
    *device = rows_[static_cast<size_t>(index)];
    return true;
}

int CDeviceCtrl::RecountLocked() {
    connected_ = static_cast<int>(std::count_if(
        rows_.begin(), rows_.end(), [](const Device& d) { return d.state == kConnected; }));
    return connected_;
}

void CDeviceCtrl::LayOutLocked() {
    CRect row(0, 0, rect_.Width(), kRowHeight);
    for (Device& d : rows_) {
        d.rect.SetRectEmpty();
    }
    // With no connected row every rect stays empty, so inactive rows are neither drawn nor hit
    // either.
    if (connected_ == 0) {
        return;
    }
    for (const int state : {kConnected, kInactive}) {
        for (Device& d : rows_) {
            if (d.state == state) {
                d.rect = row;
                // In the order laid out, the n-th placed row starts n x kRowPitch below the top.
                row.OffsetRect(0, kRowPitch);
            }
        }
    }
}

void CDeviceCtrl::SetControlRect(CRect rect) {
    // Under the lock: the worker lays the rows out by the rectangle's width.
    std::lock_guard guard(lock_);
    MControlFont::SetControlRect(rect);
    LayOutLocked();
}

int CDeviceCtrl::RowAtLocked(CPoint pt) const {
    if (!rect_.PtInRect(pt)) {
        return -1;
    }
    // Row rects are relative to the control's top-left corner, so the point is shifted before the
    // test.
    const CPoint local(pt.x - rect_.left, pt.y - rect_.top);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Device& d = rows_[i];
        // Absent rows and rows that were not placed are skipped.
        if (d.state != kAbsent && !d.rect.IsRectEmpty() && d.rect.PtInRect(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CDeviceCtrl::TrackHover(CPoint pt) {
    std::lock_guard guard(lock_);
    int hover = -1;
    if (rect_.PtInRect(pt)) {
        const bool kept = hover_ >= 0 && hover_ < static_cast<int>(rows_.size()) &&
                          rows_[static_cast<size_t>(hover_)].state != kAbsent &&
                          rows_[static_cast<size_t>(hover_)].rect.PtInRect(
                              CPoint(pt.x - rect_.left, pt.y - rect_.top));
        // The hovered row is kept while the point stays inside it; only otherwise is the row
        // searched again.
        hover = kept ? hover_ : RowAtLocked(pt);
    }
    if (hover == hover_) {
        return false;
    }
    hover_ = hover;
    // True only on a change, so the caller sets the cursor and repaints only then.
    return true;
}

int CDeviceCtrl::OnControlMouseMove(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    if (TrackHover(pt)) {
        // Only on a change: every control sees each move, and the others keep their cursor.
        ::SetCursor(::LoadCursorW(nullptr, GetHoverRow() >= 0 ? IDC_HAND : IDC_ARROW));
        UpdateControl(1, 0);
    }
    return rect_.PtInRect(pt) ? 1 : 0;
}

int CDeviceCtrl::OnControlLButtonDown(UINT, CPoint pt) {
    if (!enabled_) {
        return 0;
    }
    // The row under the press counts, also when no move came before it.
    TrackHover(pt);
    int row = -1;
    {
        std::lock_guard guard(lock_);
        // A press outside the control or on no row changes nothing and sends nothing.
        if (rect_.PtInRect(pt) && hover_ >= 0) {
            current_ = hover_;
            row = hover_;
        }
    }
    if (row >= 0) {
        // Sent after the lock is released, so a handler may call the locked getters; a std::mutex
        // cannot be locked twice on one thread.
        SendMessageW(MN_PRESSED, static_cast<UINT>(row), 0);
    }
    return 1;
}

int CDeviceCtrl::OnControlLButtonUp(UINT, CPoint) {
    // Releases are claimed while enabled but do nothing.
    return enabled_ ? 1 : 0;
}

void CDeviceCtrl::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        std::vector<Device> rows;
        {
            std::lock_guard guard(lock_);
            // Lays out again here, so the rows are placed by the current width and states before
            // they are copied.
            LayOutLocked();
            // The copy is drawn outside the lock, so the worker can change the rows meanwhile.
            rows = rows_;
        }
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        const Font font = ControlTextFont(*this);
        // A name longer than its row ends in an ellipsis inside the frame's corners.
        StringFormat format =
            MakeStringFormat(kSingleLineFormat, StringAlignmentCenter, StringAlignmentCenter);
        format.SetTrimming(StringTrimmingEllipsisCharacter);
        // Connected rows above the inactive ones, as laid out.
        for (const int state : {kConnected, kInactive}) {
            for (const Device& d : rows) {
                if (d.state != state || d.rect.IsRectEmpty()) {
                    continue;
                }
                // Frame 1 of the strip for connected rows and frame 0 for inactive ones; with an
                // empty frame only the name is drawn.
                const CRect frame = StripFrame(image_, GetImageSize(), state == kConnected ? 1 : 0);
                if (!frame.IsRectEmpty()) {
                    DrawFrameNineGrid(g, manager_, image_, frame, d.rect, kFrameCorner);
                }
                CRect text = d.rect;
                // The name stays inside the frame's corners, and inactive names are drawn grey.
                text.DeflateRect(kFrameCorner, 0);
                g.DrawString(d.name, font, RectF(text), format,
                             state == kConnected ? textColor_ : Color(kInactiveText));
            }
        }
    }
    // The memory DC is copied out on every call, also when nothing was redrawn.
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(CDeviceCtrl)

}  // namespace LumoUI
