// One row of a MenuWnd: an optional icon in a 30-pixel column, then the title; plain rows are
// chosen with a click (MN_CLICKED), checkable rows toggle their check (MN_CHECKCHANGED with
// the new check). A separator row is a thin line that takes no mouse input. The menu lays the
// rows out and gives them its margin and hover look.
#pragma once

#include "lumoui/core/m_control_font.h"

namespace LumoUI {

class LUMOUI_API MenuItem : public MControlFont {
public:
    static constexpr int kIconColumn = 30;

    // The row's state, which picks the slice of its cached image.
    enum State {
        kNormal = 0,
        kHover = 1,
        kPressed = 2,  // or checked, for a checkable row
        kDisabled = 3,
        kCheckedHover = 6,
        kCheckedDisabled = 7,
    };

    MenuItem(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible, int enabled);
    ~MenuItem() override;

    const wchar_t* GetClassNameW() const override;  // "MenuItem"
    void DrawControl(HDC& dc, CRect clip) override;
    // An enabled row shows its normal (or checked) look, a disabled one its disabled look.
    void SetControlEnabled(int enabled) override;
    // Separators want no mouse.
    int OnCheckMouseResponse(UINT flags, CPoint pt) override;
    int OnControlMouseMove(UINT flags, CPoint pt) override;
    int OnControlLButtonDown(UINT flags, CPoint pt) override;
    // A release inside after a press chooses a plain row (MN_CLICKED (0, 0)) or toggles a
    // checkable one (MN_CHECKCHANGED (new check, 1)).
    int OnControlLButtonUp(UINT flags, CPoint pt) override;

    int GetState() const { return state_; }
    int GetCheck() const { return check_; }
    // Checkable rows only (0 otherwise); a disabled row keeps its check. The check.
    int SetCheck(int check);
    // Sets the check of any row, quietly as far as the owner is concerned.
    void SetControlCheck(int check);
    void SetCheckable(int on);
    int IsCheckable() const { return checkable_; }
    void SetSeparator(int on);
    int IsSeparator() const { return separator_; }
    // Groups of rows have no meaning of their own here.
    int ResetGroupCheck() { return 1; }
    CString GetGroupValue() const { return groupValue_; }
    const CString& GetGroupName() const { return groupName_; }
    // There are no sub-menus.
    void ShowPopupMenu() {}
    MenuItem* GetParentMenu() const { return nullptr; }

    // What the menu gives its rows.
    void SetLeftMargin(int margin);
    int GetLeftMargin() const { return leftMargin_; }
    void SetHoverColor(Color color);
    // Skin images (relative to the skin folder) for the hovered row, stretched over it, and
    // for the check mark; empty for none.
    void SetHoverImage(const CString& path);
    void SetCheckImage(const CString& path);
    void SetRowValue(int value) { rowValue_ = value; }

    // The width a row's title takes as rows draw it: the larger of its outline's width and
    // the width its hinted glyphs advance, in whole pixels.
    static int TitleWidth(const FontFamily& family, int size, int style, const CString& title);
    int GetRowValue() const { return rowValue_; }

private:
    // Changes the state; a repaint (code 0: every state is in the cache) when it changed.
    bool ShowState(int state);
    int SliceCount() const;
    int SliceOf(int state) const;
    void DrawSlice(class Graphics& graphics, int slice, int width, int height);
    bool Checked() const { return checkable_ && check_; }

    int state_ = kNormal;
    int check_ = 0;
    int pressed_ = 0;
    int checkable_ = 0;
    int separator_ = 0;
    int leftMargin_ = 5;
    int rowValue_ = 0;
    CString groupName_ = L"Menu Group";
    CString groupValue_;
    Color hoverColor_{0xFFC95100};
    const Image* hoverImage_ = nullptr;  // from the window's image cache
    CSize hoverSize_;
    const Image* checkImage_ = nullptr;
    CSize checkSize_;
};

}  // namespace LumoUI
