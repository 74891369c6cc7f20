// What loading a layout does to a page's keyboard picture. The keyboard picture control is
// wrapped in this by the page that owns it.
#pragma once

#include "lumoui/base/cstring.h"
#include "lumoui/base/geometry.h"

class KeyboardPictureTarget {
public:
    virtual ~KeyboardPictureTarget() = default;

    // Removes every key item.
    virtual void ClearItem() = 0;
    // Places the picture on its page.
    virtual void SetRect(const CRect& rect) = 0;
    // The picture file below the skin folder.
    virtual void SetKeyboardImage(const CString& path) = 0;
    virtual void SetWidthAndHeight(int width, int height) = 0;
    virtual void AddKeyItem(const CString& name, const CString& description, int keyCode,
                            const CRect& rect, const CString& icon) = 0;
};
