// What the custom key dialog offers and stores: the functions of a category (the stored macros,
// or the fifteen Windows functions) and the assignment made from the one chosen.
#pragma once

#include <vector>

#include "lumoui/base/cstring.h"
#include "storage/device_database.h"

// The categories the dialog opens with; the value is the assignment type stored.
inline constexpr int kMacroCategory = 3;
inline constexpr int kWindowsFunctionCategory = 7;
inline constexpr int kWindowsFunctionCount = 15;

struct FunctionChoice {
    CString text;
    int data = 0;

    bool operator==(const FunctionChoice&) const = default;
};

// A stored macro name as the function list shows it: in French a name beginning with "Macro",
// in English one beginning with "宏", shows the language's word (`macroWord`, text 331) in
// place of that beginning; any other name as it stands.
CString MacroDisplayName(const CString& name, int language, const CString& macroWord);

// The entries of a category's list: each stored macro with its id, or the Windows functions 1
// to 15 with their texts (701 to 715). None for another category.
std::vector<FunctionChoice> FunctionChoices(int category, DeviceDatabase& database);

enum class CustomKeyResult {
    kStored,
    // A macro without actions (or no macro at all) is refused: text 293 under caption 206.
    kMacroWithoutActions,
};

// Stores `choice` of `category` for the key of the profile, on layer 0, with the entry's text
// as its description. A macro must have an action.
CustomKeyResult ApplyCustomKey(DeviceDatabase& database, int keyCode, int profile, int category,
                               const FunctionChoice& choice);
