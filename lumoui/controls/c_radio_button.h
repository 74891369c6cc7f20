// The radio button: a click checks it (never unchecks it), unchecks every other radio button
// of its group among its siblings and notifies MN_CLICKED; Space does the same while it has the
// focus and notifies MN_CHECKCHANGED. Siblings are the dialog's top-level controls when the
// parent is the dialog, else the parent's children; a group is the buttons with exactly the
// same group name (the empty name is a group too).
#pragma once

#include "lumoui/controls/check_control.h"

namespace LumoUI {

class LUMOUI_API CRadioButton : public CheckControl {
public:
    CRadioButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, int visible,
                 int enabled);

    const wchar_t* GetClassNameW() const override;  // "RadioButton"
    int OnControlKeyDown(UINT vk, UINT repeat, UINT modifier) override;

    // Checks or unchecks an enabled button without notifying; a change also clears the rest
    // of the group. A disabled button keeps its check. The check.
    int SetCheck(int check);
    // Sets the check whether enabled or not, leaving the group alone.
    void SetControlCheck(int check);
    void SetGroupName(const wchar_t* name) { group_ = name != nullptr ? name : L""; }
    CString GetGroupName() const { return group_; }
    // Unchecks the other buttons of the group (disabled ones too); 0 without a parent, else 1.
    int ResetGroupCheck();

protected:
    void OnClicked() override;
    // The title after the frame, placed in the button by the alignments and its measured size.
    void PlaceTitle(int width, int height, const Font& font, RectF* rect,
                    StringFormat* format) override;

private:
    CString group_;
};

}  // namespace LumoUI
