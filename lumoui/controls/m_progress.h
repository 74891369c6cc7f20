// A progress bar from 0 to 100: its background image stretched over it, the left part of its
// foreground image up to the position, and optionally the percentage in the middle. In the
// running mode (position unknown) a quarter of the foreground sweeps across on the window's
// animation ticks; it registers itself for ticks and takes them (and keeps the window's
// animation timer awake) only while running.
#pragma once

#include <atomic>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API MProgress : public MControlFont {
public:
    MProgress(MObject* parent, UINT id, CRect rect, int visible, int enabled);
    ~MProgress() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // One step of the sweep (on the animation timer's thread).
    int OnControlTimer() override;

    // The images: files below the skin folder, or "PNG" resources of the program, from the
    // window's image cache; 0 without a paint manager or when they cannot be loaded.
    int SetBackImage(const wchar_t* path);
    int SetBackImage(UINT resourceId);
    int SetForeImage(const wchar_t* path);
    int SetForeImage(UINT resourceId);
    // The position, kept within 0 ... 100, repainted; the position.
    int SetPos(int percent);
    int GetPos() const { return pos_; }
    void SetShowText(int on);
    // Starts (1) or stops (0) the running mode.
    void SetRun(int run);
    bool IsRunning() const { return runTimer_ != 0; }

private:
    int TakeImage(const ImgResInfo* info, int layer);

    const Image* images_[2] = {nullptr, nullptr};  // back, fore; owned by the image cache
    std::atomic<int> pos_{0};
    std::atomic<int> sweep_{0};  // the running band's left edge, in percent of the width
    int showText_ = 0;
    CachedText text_;
};

}  // namespace LumoUI
