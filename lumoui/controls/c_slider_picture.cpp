/*
 * Slides the skin image into its place. SetRun picks the side and sets a distance equal to the
 * control's width (left or right) or its height (top or bottom). Each animation tick takes a fifth
 * of what is left off that distance, at least one pixel, so a 100-pixel slide goes 100, 80, 64,
 * 52, 42 and on to 0, where the ticks stop. DrawControl draws the image shifted by the distance
 * toward its side. Distance and side are atomics because ticks arrive on the animation timer's
 * thread.
 */
#include "lumoui/controls/c_slider_picture.h"

#include "lumoui/controls/strip_frame.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

// Each tick covers a fifth of the way left, at least a pixel.
constexpr int kStepDivisor = 5;

}  // namespace

CSliderPicture::CSliderPicture(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {}

CSliderPicture::~CSliderPicture() {
    // Before the members a tick reads go away.
    if (manager_ != nullptr) {
        manager_->DeleteTalTimer(this);
    }
}

void CSliderPicture::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    AddMTimer();
}

void CSliderPicture::SetRun(int run, int type) {
    if (run == 0) {
        SetMoving(0);
        distance_ = 0;
    } else {
        // Any out-of-range side falls back to the left, so DrawControl always finds one of the
        // four sides.
        from_ = type >= SlideFromLeft && type <= SlideFromBottom ? type : SlideFromLeft;
        const bool across = from_ == SlideFromLeft || from_ == SlideFromRight;
        distance_ = across ? rect_.Width() : rect_.Height();
        // A control with no width or height gets distance 0 and never starts the ticks.
        SetMoving(distance_ > 0 ? 1 : 0);
    }
    UpdateControl(1, 0);
}

void CSliderPicture::SetMoving(int on) {
    SetRunTimer(on);
    SetAnimationWork(on);
}

int CSliderPicture::OnControlTimer() {
    // The distance is read once, so the check and the step work on the same value.
    const int distance = distance_;
    if (distance <= 0) {
        SetMoving(0);
        return 0;
    }
    const int step = distance / kStepDivisor > 0 ? distance / kStepDivisor : 1;
    distance_ = distance - step;
    if (distance_ <= 0) {
        SetMoving(0);
    }
    UpdateControl(1, 0);
    return 1;
}

void CSliderPicture::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        const int d = distance_;
        const int from = from_;
        // Coming from the left at distance 80 in a 100-wide control, the image lands at x -80 to
        // 20, so only its right fifth shows at the left edge.
        const CPoint shift(from == SlideFromLeft ? -d : (from == SlideFromRight ? d : 0),
                           from == SlideFromTop ? -d : (from == SlideFromBottom ? d : 0));
        const CRect frame = StripFrame(image_, GetImageSize(), 0);
        if (!frame.IsRectEmpty()) {
            Graphics g(MemDC());
            g.DrawImage(image_,
                        CRect(shift.x, shift.y, shift.x + rect_.Width(), shift.y + rect_.Height()),
                        frame);
        }
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(CSliderPicture)

}  // namespace LumoUI
