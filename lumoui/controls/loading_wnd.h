// A "Loading Window": a background image with an animation playing over its centre (the
// frames of a GIF, or a strip of frames side by side), centred over its owner. Its frame timer
// runs only while it is shown.
//
//     LoadingWnd loading;
//     loading.LoadBKImage(L"bk_prompt.png");
//     loading.LoadGifImage(L"loading.gif");
//     loading.CreateLoading(dialogWindow);
//     loading.ShowWindow(SW_SHOW);
#pragma once

#include "lumoui/controls/layered_tip_window.h"

namespace LumoUI {

class LUMOUI_API LoadingWnd : public LayeredTipWindow {
public:
    static constexpr UINT kFrameTimer = 1;
    static constexpr UINT kFrameMs = 50;

    LoadingWnd();

    // Makes the window owned by `owner` and centres it over it: `size`, or the background's
    // size (else the animation's with a margin) when empty.
    bool CreateLoading(HWND owner, CSize size = CSize());
    // The animation: the frames of an image file in time (a GIF), or a strip of `frames`
    // frames side by side; both skin-relative. 0 when it cannot be loaded.
    int LoadGifImage(const CString& path);
    int LoadAnimateImage(const CString& path, int frames);
    // Shown, the animation plays; hidden, it stops.
    int ShowWindow(int cmdShow) override;
    LRESULT OnWindowMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

    int GetFrame() const { return frame_; }
    int GetFrameCount() const { return frames_; }
    // Shows frame `frame` (wrapping) now.
    void SelectFrame(int frame);

private:
    CSize FrameSize() const;
    void Paint();

    std::unique_ptr<Image> animation_;
    int frames_ = 0;
    bool strip_ = false;
    int frame_ = 0;
};

}  // namespace LumoUI
