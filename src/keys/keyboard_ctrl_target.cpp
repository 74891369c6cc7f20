/*
 * Forwards each KeyboardPictureTarget call unchanged to the wrapped keyboard control, so the
 * layout switch can fill a page's picture without depending on the control type.
 */
#include "keys/keyboard_ctrl_target.h"

void KeyboardCtrlTarget::ClearItem() {
    picture_.ClearItem();
}

void KeyboardCtrlTarget::SetRect(const CRect& rect) {
    picture_.SetRect(rect);
}

void KeyboardCtrlTarget::SetKeyboardImage(const CString& path) {
    picture_.SetKeyboardImage(path);
}

void KeyboardCtrlTarget::SetWidthAndHeight(int width, int height) {
    picture_.SetWidthAndHeight(width, height);
}

void KeyboardCtrlTarget::AddKeyItem(const CString& name, const CString& description, int keyCode,
                                    const CRect& rect, const CString& icon) {
    // Key codes from the reader lie between 1 and 254, so the conversion to UINT keeps the value.
    picture_.AddKeyItem(name, description, static_cast<UINT>(keyCode), rect, icon);
}
