// A page's keyboard picture control as the layout switch fills it.
#pragma once

#include "keys/keyboard_picture_target.h"
#include "lumoui/controls/keyboard_ctrl.h"

class KeyboardCtrlTarget : public KeyboardPictureTarget {
public:
    // `picture` must outlive this object.
    explicit KeyboardCtrlTarget(LumoUI::KeyboardCtrl& picture) : picture_(picture) {}

    void ClearItem() override;
    void SetRect(const CRect& rect) override;
    void SetKeyboardImage(const CString& path) override;
    void SetWidthAndHeight(int width, int height) override;
    void AddKeyItem(const CString& name, const CString& description, int keyCode, const CRect& rect,
                    const CString& icon) override;

private:
    LumoUI::KeyboardCtrl& picture_;
};
