/*
 * Draws a battery gauge from up to three skin pictures and animates charging off the window's
 * timer ticks. SetBatteryInfo stores level and charging state in atomics and starts or stops the
 * ticks when charging changes. OnControlTimer raises the fill every kTicksPerStep ticks and asks
 * for a redraw only when the visible width changes. DrawControl rebuilds the cached bitmap from
 * those values. The level picture's width is atomic too, because the ticks read it.
 */
#include "lumoui/controls/battery_ctrl.h"

#include <algorithm>

#include "lumoui/base/format.h"
#include "lumoui/core/control_factory.h"
#include "lumoui/core/m_render.h"
#include "lumoui/core/paint_manager.h"
#include "lumoui/core/toolkit_folders.h"
#include "lumoui/gfx/graphics.h"

namespace LumoUI {

namespace {

std::unique_ptr<Image> LoadSkin(const wchar_t* path) {
    // A null path gives no picture; otherwise the path is taken relative to the skin folder.
    return path != nullptr ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr;
}

}  // namespace

BatteryCtrl::BatteryCtrl(MObject* parent, UINT id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    fontSize_ = kFontSize;
    hAlign_ = 1;
}

BatteryCtrl::~BatteryCtrl() {
    // Before the members a tick reads go away.
    if (manager_ != nullptr) {
        manager_->DeleteTalTimer(this);
    }
}

void BatteryCtrl::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // Registration alone does not start ticks; SetBatteryInfo turns them on only while charging.
    AddMTimer();
}

int BatteryCtrl::SetImage(const wchar_t* path, int) {
    outline_ = LoadSkin(path);
    UpdateControl(1, 0);
    return outline_ != nullptr ? 1 : 0;
}

int BatteryCtrl::SetBatteryIcon(const wchar_t* level, const wchar_t* charge) {
    levelImage_ = LoadSkin(level);
    levelWidth_ = levelImage_ != nullptr ? levelImage_->GetWidth() : 0;
    chargeImage_ = LoadSkin(charge);
    UpdateControl(1, 0);
    return levelImage_ != nullptr && chargeImage_ != nullptr ? 1 : 0;
}

void BatteryCtrl::SetBatteryInfo(int level, int charging) {
    // Clamped and normalised so that repeated equal reports return early; for example (150, 7) is
    // stored as (100, 1).
    level = std::clamp(level, 0, 100);
    charging = charging != 0 ? 1 : 0;
    if (level == level_ && charging == charging_) {
        return;
    }
    level_ = level;
    // exchange stores the new state and returns the old one in a single step. The fill restarts
    // from the current level on each change.
    if (charging != charging_.exchange(charging)) {
        fill_ = level;
        ticks_ = 0;
        // Ticks, and keeps the window's animation timer awake, only while there is something
        // to animate.
        SetRunTimer(charging);
        SetAnimationWork(charging);
    }
    UpdateControl(1, 0);
}

int BatteryCtrl::LevelWidth(int percent) const {
    // Integer division rounds down: 85 percent of a 60-pixel picture is 51 pixels, and 87 percent
    // is 52.
    return percent * levelWidth_ / 100;
}

int BatteryCtrl::OnControlTimer() {
    // Nothing is counted while not charging; while charging, only every kTicksPerStep-th tick goes
    // on.
    if (!charging_ || ++ticks_ < kTicksPerStep) {
        return 0;
    }
    ticks_ = 0;
    const int old = fill_;
    int fill = old + kFillStep;
    // Past full, the fill wraps back to the level: with level 85 it shows 85, 87 … 99, then 101
    // exceeds 100 and it returns to 85.
    if (fill > 100) {
        fill = level_;
    }
    fill_ = fill;
    // Steps that round to the same width skip the redraw: on a 40-pixel picture both 85 and 87
    // give 34.
    if (LevelWidth(fill) == LevelWidth(old)) {
        return 0;
    }
    UpdateControl(1, 0);
    return 1;
}

void BatteryCtrl::DrawControl(HDC& dc, CRect) {
    if (!GetUpdate() && BeginMemDC(dc)) {
        Graphics g(MemDC());
        g.SetTextRenderingHint(renderingHint_);
        // Each atomic is read once, so the picture and the text within this paint use the same
        // values.
        const bool charging = charging_ != 0;
        const int level = level_;
        CRect body(0, 0, rect_.Width(), rect_.Height());
        if (outline_ != nullptr) {
            g.DrawImage(outline_.get(), 0, 0);
            // The outline's size, not the control's, decides where the text is centred and where
            // the bolt goes.
            body = CRect(0, 0, outline_->GetWidth(), outline_->GetHeight());
        }
        if (levelImage_ != nullptr) {
            const int width = LevelWidth(charging ? fill_.load() : level);
            if (width > 0) {
                const CRect part(0, 0, width, levelImage_->GetHeight());
                // The same rectangle serves as source and destination, so the picture's left part
                // is drawn unscaled.
                g.DrawImage(levelImage_.get(), part, part);
            }
        }
        if (charging) {
            if (chargeImage_ != nullptr) {
                // The bolt sits kChargeGap pixels right of the outline, centred on the control's
                // height.
                g.DrawImage(chargeImage_.get(), body.Width() + kChargeGap,
                            (rect_.Height() - chargeImage_->GetHeight()) / 2);
            }
        } else if (level != 0) {
            title_ = Format(L"%d%%", level);
            g.DrawTextLayout(text_.Get(g, title_, ControlTextFont(*this), RectF(body),
                                       MakeStringFormat(kSingleLineFormat, StringAlignmentCenter,
                                                        StringAlignmentCenter)),
                             textColor_);
        }
    }
    CopyMemDC(dc);
}

LUMOUI_REGISTER_CONTROL(BatteryCtrl)

}  // namespace LumoUI
