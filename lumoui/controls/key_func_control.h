// The key function picker: a fixed panel of buttons laid out like a full-size keyboard (104
// keys) with a row of 18 multimedia and internet buttons shown as icons above it. Every button
// carries a code: the HID keyboard usage of its key, or 232 to 249 for the icon buttons.
//
//     picker->SetImage(L"img_customkey.png", 3);  // frames: normal, hover, pressed or marked
//     picker->InitItemInfo();
//     picker->SetItemDesc(238, L"Play/Pause");   // the icon buttons' tooltips
//     ... on MN_PRESSED (wparam = button index, -1 off the buttons):
//     int unused, code, value2, value3; CString text;
//     if (picker->GetCurItemData(unused, code, value2, value3, text)) { ... }
//     picker->SetItemCheckByItemData(code, value2, value3);  // marks the assigned button
//
// The panel never scrolls; the wheel does nothing over it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "lumoui/controls/cached_text.h"
#include "lumoui/core/m_panel.h"
#include "lumoui/gfx/graphics.h"
#include "lumoui/gfx/image.h"
#include "lumoui/gfx/string_format.h"

namespace LumoUI {

// One button of the picker's table: its label (keys) or icon path below the skin folder
// (icon buttons), its code, and its rectangle in the panel.
struct KeyFuncButton {
    const wchar_t* label;
    const wchar_t* icon;
    int code;
    int left;
    int right;
    int top;
    int bottom;
};

class LUMOUI_API KeyFuncControl : public MPanel {
public:
    static constexpr int kButtonCount = 122;
    // Codes above this are the icon buttons' (and only they show tooltips).
    static constexpr int kLastKeyCode = 231;
    static constexpr int kIconSize = 20;
    // Buttons up to this wide stretch their skin frame; wider ones draw it as a nine-grid.
    static constexpr int kStretchWidth = 60;
    static constexpr int kFrameCorner = 8;
    // A label wider than its button is drawn smaller, down to this size, to fit it; one that
    // still does not fit is broken at its space onto two lines.
    static constexpr int kSmallestText = 9;

    // A button as the picker holds it.
    struct Item {
        CString text;
        int data = 0;  // the code
        int value2 = 0;
        int value3 = 0;
        std::unique_ptr<Image> icon;
        CRect rect;  // relative to the panel's top-left corner
        // How its label fits (size, and whether on two lines), for the label and control
        // size it was found for.
        float fittedSize = 0;
        bool fittedWrap = false;
        CString fittedText;
        int fittedFor = 0;
        CachedText label;  // laid out once, drawn on every repaint
    };

    KeyFuncControl(MObject* parent, UINT id, CRect rect, int visible);
    ~KeyFuncControl() override;

    // The buttons InitItemInfo makes, in order.
    static const std::vector<KeyFuncButton>& Buttons();

    const wchar_t* GetClassNameW() const override;  // "KeyFuncControl"
    void DrawControl(HDC& dc, CRect clip) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    int OnControlLButtonUp(UINT flags, CPoint pt) override;
    int OnControlScroll(int kind, UINT direction, CPoint pt) override;

    // Removes every button and makes the table's anew; an icon that cannot be loaded leaves
    // its button showing its (empty) text.
    void InitItemInfo();
    void ClearItems();
    // The first button with code `data` gets the text (no repaint).
    void SetItemDesc(int data, const CString& text);
    // Forgets the pressed button and marks the first whose code and values match (none when
    // `data` is 0 or nothing matches).
    void SetItemCheckByItemData(int data, int value2, int value3);
    // The pressed button's code, values and text; false when none was pressed since the last
    // SetItemCheckByItemData. `first` is not written.
    bool GetCurItemData(int& first, int& data, int& value2, int& value3, CString& text) const;

    // --- reading the state ---
    int GetItemCount() const;
    // Button `index`'s rectangle in the parent's coordinates; empty when there is none.
    CRect GetItemRect(int index) const;
    CString GetItemText(int index) const;
    int GetItemData(int index) const;
    bool HasIcon(int index) const;
    // The button at `pt` (parent's coordinates); -1 for none.
    int HitTest(CPoint pt) const;
    int GetHoverItem() const;
    int GetPressedItem() const;
    int GetMarkedItem() const;
    int GetTooltipItem() const;

private:
    int HitTestLocked(CPoint pt) const;
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }
    void Repaint();
    // Fits `item`'s label into its button: at the control's size, or smaller, or on two lines.
    void FitLabel(Graphics& graphics, const FontFamily& family, Item& item) const;

    mutable std::mutex lock_;
    std::vector<std::unique_ptr<Item>> items_;
    int tooltipItem_ = -1;
    int hover_ = -1;
    int pressed_ = -1;
    int marked_ = -1;
};

}  // namespace LumoUI
