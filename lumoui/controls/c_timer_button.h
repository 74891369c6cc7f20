// A count-down button: once running it shows "title(Ns)" with the seconds left of ten, rounded up,
// and after ten seconds it notifies MN_CLICKED (0, 0) and stops, as a click does at any time.
// Its skin image (a 4-frame state strip) is a nine-grid with 8-pixel corners over it. It counts on
// a window timer of its own, on the window's thread.
#pragma once

#include <cstdint>

#include "lumoui/controls/cached_text.h"
#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API CTimerButton : public PushControl {
public:
    static constexpr int kSeconds = 10;

    CTimerButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                 int enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    // A tick of the button's window timer: the seconds shown, and the end of the count.
    int OnControlTimer() override;

    // Starts the count from ten (1) or stops it (0); 1 when it runs afterwards. It cannot
    // run before the button is in a window.
    int SetRun(int run);
    bool IsRunning() const { return running_; }
    // The seconds left, rounded up; 0 when not running.
    int GetSecondsLeft() const;

protected:
    void OnClick() override;

private:
    CString Text() const;

    bool running_ = false;
    uint64_t start_ = 0;
    int shown_ = -1;  // the seconds in the cached image
    CachedText text_;
};

}  // namespace LumoUI
