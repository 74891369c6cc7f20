// The custom key dialog: gives the selected key of the custom key page a stored macro (mode 3)
// or a Windows function (mode 7). The category list holds the one category of the mode, the
// function list its entries; the key field, the modifier boxes and the program browser stay
// hidden in both modes.
#pragma once

#include <vector>

#include "keys/custom_key_choices.h"
#include "lumoui/core/m_dialog.h"
#include "storage/device_database.h"

namespace LumoUI {
class MComboBox;
}

class CustomKeyDlg : public LumoUI::MDialog {
public:
    static constexpr UINT kTitleBandId = 30;
    static constexpr UINT kTitleId = 31;
    static constexpr UINT kCloseId = 32;
    static constexpr UINT kKeyPanelId = 33;
    static constexpr UINT kKeyNameId = 34;
    static constexpr UINT kCategoryLabelId = 35;
    static constexpr UINT kCategoryListId = 36;
    static constexpr UINT kFunctionListId = 37;
    static constexpr UINT kKeyFieldId = 38;
    static constexpr UINT kShiftId = 39;
    static constexpr UINT kBrowseId = 43;
    static constexpr UINT kApplyId = 44;
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 360;

    CustomKeyDlg(int keyCode, int profile, int mode, DeviceDatabase& database);

    void InitUI(CRect client) override;
    void UISize(CRect client) override;
    int OnInitDialog() override;
    LRESULT OnMessage(UINT id, UINT code, UINT wparam, LPARAM lparam) override;

    // The function list for the category: emptied and filled, its first entry chosen.
    void FillFunctionList();
    // The entries of the function list, and the one chosen there (-1: none).
    const std::vector<FunctionChoice>& Choices() const { return choices_; }
    int SelectedChoice();
    void SelectChoice(int index);
    // The apply button: stores the chosen entry and closes with 1, or refuses a macro without
    // actions with a message and stays open.
    void ApplyCustomKey();

private:
    // The category list's choice (the assignment type stored).
    int CurrentCategory();
    LumoUI::MComboBox* FunctionList();

    int keyCode_;
    int profile_;
    int mode_;
    DeviceDatabase& database_;
    std::vector<FunctionChoice> choices_;
    int selected_ = -1;
};

// Runs the dialog for a key of the custom key page over `owner`, titled "CustomKeyDlg": 1 when
// a function was stored, 2 when it was closed.
UINT ShowCustomKeyDialog(HWND owner, int keyCode, int profile, int mode, DeviceDatabase& database);
