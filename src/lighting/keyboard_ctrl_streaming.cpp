/*
 * Adapts the keyboard picture control to the streaming pass, converting key codes between int and
 * the control's unsigned key code type.
 */
#include "lighting/keyboard_ctrl_streaming.h"

void KeyboardCtrlStreaming::SetKeyColor(int keyCode, COLORREF colour) {
    picture_.SetKeyColor(static_cast<UINT>(keyCode), colour);
}

void KeyboardCtrlStreaming::Repaint() {
    picture_.RepaintChangedKeys();
}

std::vector<KeyLight> KeyboardCtrlStreaming::KeyColours() const {
    std::vector<KeyLight> lights;
    for (const LumoUI::KeyboardCtrl::KeyColor& key : picture_.GetKeyColors()) {
        lights.push_back({static_cast<int>(key.key_code), key.color});
    }
    return lights;
}
