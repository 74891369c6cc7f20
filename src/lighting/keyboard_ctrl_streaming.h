// The light page's keyboard picture control as the streaming pass colours it: each pass sets
// the keys' colours and asks once for the keys that changed to be drawn again.
#pragma once

#include "lighting/colour_streamer.h"
#include "lumoui/controls/keyboard_ctrl.h"

class KeyboardCtrlStreaming : public StreamingPicture {
public:
    // `picture` must outlive this object.
    explicit KeyboardCtrlStreaming(LumoUI::KeyboardCtrl& picture) : picture_(picture) {}

    void SetKeyColor(int keyCode, COLORREF colour) override;
    void Repaint() override;
    std::vector<KeyLight> KeyColours() const override;

private:
    LumoUI::KeyboardCtrl& picture_;
};
