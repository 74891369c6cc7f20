// A button with an icon and a title after it, over its skin frame (a nine-grid state strip
// like the push button's). Buttons with a group name act as a radio group: a click checks
// the button, unchecks the others of the group among its siblings and notifies MN_CLICKED; a
// checked or held-down button shows its pressed look. Without a group name it is a plain
// push button with an icon. Optional tips (three lines) show beside it while it is hovered.
#pragma once

#include "lumoui/controls/cached_text.h"
#include "lumoui/controls/push_control.h"

namespace LumoUI {

class LUMOUI_API CIconButton : public PushControl {
public:
    CIconButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                int enabled);
    ~CIconButton() override;

    const wchar_t* GetClassNameW() const override;  // "IconButton"
    void DrawControl(HDC& dc, CRect clip) override;

    // The icon, a strip of `count` frames from the window's image cache (frame = state);
    // 0 without a paint manager or when it cannot be loaded.
    int SetIconImage(const wchar_t* path, int count);
    void SetGroupName(const wchar_t* name) { group_ = name != nullptr ? name : L""; }
    CString GetGroupName() const { return group_; }
    // Checks an enabled button (unchecking the rest of its group) without notifying; the
    // check. SetControlCheck sets it whatever the button's state, leaving the group alone.
    int SetCheck(int check);
    void SetControlCheck(int check);
    int GetCheck() const { return check_; }
    // Holds the pressed look while set.
    void SetDownState(int down);
    int GetDownState() const { return down_; }
    // Lines shown beside the button while it is hovered; all empty: none.
    void SetTips(const wchar_t* line1, const wchar_t* line2, const wchar_t* line3);

protected:
    void OnClick() override;
    void OnHoverChanged() override;

private:
    int ShownState() const;
    void ResetGroupCheck();

    CString group_;
    int check_ = 0;
    int down_ = 0;
    const Image* icon_ = nullptr;  // owned by the window's image cache
    CSize iconFrame_;
    CString tips_;
    CachedText text_;
};

}  // namespace LumoUI
