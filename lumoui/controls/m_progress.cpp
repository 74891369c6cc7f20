/*
 * Draws a 0 to 100 progress bar from two images in the window's image cache and can print the
 * percentage over it. In running mode it shows a moving band instead. SetPos clamps the value and
 * repaints only when it changes. SetRun resets the sweep and turns the run timer and animation
 * work on or off; after that, each OnControlTimer tick moves sweep_ on and asks for a repaint, and
 * DrawControl turns that into the band. pos_ and sweep_ are atomics because ticks arrive on the
 * animation timer's thread while the setters run elsewhere.
 */
#include "lumoui/controls/m_progress.h"

#include <algorithm>
#include <string>

#include "lumoui/core/control_factory.h"
#include "lumoui/core/paint_manager.h"

namespace LumoUI {

namespace {

constexpr int kSweepStep = 2;   // percent of the width per tick
constexpr int kSweepBand = 25;  // the running band's width, in percent

}  // namespace

MProgress::MProgress(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    hAlign_ = 1;
}

MProgress::~MProgress() {
    // Before the members a tick reads go away.
    if (manager_ != nullptr) {
        manager_->DeleteTalTimer(this);
    }
}

void MProgress::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // Registers for animation ticks once the paint manager is known; OnControlTimer ignores them
    // until SetRun(1).
    AddMTimer();
}

// Layer 0 is the background, layer 1 the foreground. A failed load returns 0 and leaves the
// current image of that layer in place.
int MProgress::TakeImage(const ImgResInfo* info, int layer) {
    if (info == nullptr) {
        return 0;
    }
    images_[layer] = info->image.get();
    UpdateControl(1, 0);
    return 1;
}

int MProgress::SetBackImage(const wchar_t* path) {
    return manager_ != nullptr && path != nullptr ? TakeImage(manager_->AddImgResInfo(path, 1), 0)
                                                  : 0;
}

int MProgress::SetBackImage(UINT resourceId) {
    return manager_ != nullptr ? TakeImage(manager_->AddImgResInfo(resourceId, L"PNG", 1, 1), 0)
                               : 0;
}

int MProgress::SetForeImage(const wchar_t* path) {
    return manager_ != nullptr && path != nullptr ? TakeImage(manager_->AddImgResInfo(path, 1), 1)
                                                  : 0;
}

int MProgress::SetForeImage(UINT resourceId) {
    return manager_ != nullptr ? TakeImage(manager_->AddImgResInfo(resourceId, L"PNG", 1, 1), 1)
                               : 0;
}

int MProgress::SetPos(int percent) {
    percent = std::clamp(percent, 0, 100);
    // exchange stores the new value and returns the old one, so a repeated value causes no
    // repaint; SetPos(150) stores 100 and returns 100.
    if (pos_.exchange(percent) != percent) {
        UpdateControl(1, 0);
    }
    return percent;
}

void MProgress::SetShowText(int on) {
    // Normalised so any non-zero argument compares equal to a stored 1.
    on = on != 0 ? 1 : 0;
    if (on != showText_) {
        showText_ = on;
        UpdateControl(1, 0);
    }
}

void MProgress::SetRun(int run) {
    // Each run starts with the band wholly off the left edge.
    sweep_ = 0;
    SetRunTimer(run != 0 ? 1 : 0);
    SetAnimationWork(run != 0 ? 1 : 0);
    UpdateControl(1, 0);
}

int MProgress::OnControlTimer() {
    if (!runTimer_) {
        return 0;
    }
    // sweep_ runs 0, 2, ... 124 and then wraps modulo 125, so the step after 124 gives 1.
    sweep_ = (sweep_ + kSweepStep) % (100 + kSweepBand);
    UpdateControl(1, 0);
    return 1;
}

void MProgress::DrawControl(HDC& dc, CRect) {
    // The memory DC is redrawn only when GetUpdate() is false and BeginMemDC succeeds; CopyMemDC
    // copies it out in either case.
    if (!GetUpdate() && BeginMemDC(dc)) {
        const int w = rect_.Width();
        const int h = rect_.Height();
        Graphics g(MemDC());
        if (images_[0] != nullptr) {
            g.DrawImage(images_[0], CRect(0, 0, w, h));
        }
        if (const Image* fore = images_[1]) {
            const int iw = fore->GetWidth();
            const int ih = fore->GetHeight();
            if (runTimer_) {
                // The band enters at the left edge and leaves at the right one.
                const int left = (sweep_ - kSweepBand) * w / 100;
                const CRect band(std::max(left, 0), 0, std::min(left + kSweepBand * w / 100, w), h);
                if (!band.IsRectEmpty()) {
                    // The source rectangle takes the same share of the image's width, so with iw =
                    // 400 the band 0..20 draws source columns 0..40.
                    g.DrawImage(fore, band, CRect(band.left * iw / w, 0, band.right * iw / w, ih));
                }
            } else if (pos_ > 0) {
                // The source width is kept at least 1 pixel; pos_ 1 with a 50-pixel image would
                // otherwise give 0.
                g.DrawImage(fore, CRect(0, 0, pos_ * w / 100, h),
                            CRect(0, 0, std::max(pos_ * iw / 100, 1), ih));
            }
        }
        // The percentage is hidden while running, since the band carries no position.
        if (showText_ && !runTimer_) {
            g.SetTextRenderingHint(renderingHint_);
            g.DrawTextLayout(text_.Get(g, std::to_wstring(pos_) + L"%", ControlTextFont(*this),
                                       RectF(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                       MakeStringFormat(kSingleLineFormat, StringAlignmentCenter,
                                                        StringAlignmentCenter)),
                             textColor_);
        }
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(MProgress)

}  // namespace LumoUI
