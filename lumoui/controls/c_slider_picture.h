// A picture that slides into view: after SetRun(1, from) its skin image (stretched over the
// control) moves in from one side on the window's animation ticks, a shrinking step at a time,
// and stops in place. It registers itself for ticks and takes them (and keeps the window's
// animation timer awake) only while it moves.
#pragma once

#include <atomic>

#include "lumoui/core/m_control_font.h"

namespace LumoUI {

// The side a sliding picture comes in from.
enum SlideFrom { SlideFromLeft = 0, SlideFromRight = 1, SlideFromTop = 2, SlideFromBottom = 3 };

class LUMOUI_API CSliderPicture : public MControlFont {
public:
    CSliderPicture(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    ~CSliderPicture() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // One step in (on the animation timer's thread); 1 while it moved.
    int OnControlTimer() override;

    // Starts the slide in from side `type` (another value: from the left), or with run 0
    // puts the picture in place at once.
    void SetRun(int run, int type);
    bool IsRunning() const { return runTimer_ != 0; }
    // How far the picture still is from its place, in pixels.
    int GetDistance() const { return distance_; }

private:
    // Ticks, and the animation work they are for, on or off.
    void SetMoving(int on);

    std::atomic<int> distance_{0};
    std::atomic<int> from_{SlideFromLeft};
};

}  // namespace LumoUI
