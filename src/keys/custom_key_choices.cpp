/*
 * Builds the custom key dialog's function list and stores the chosen entry. Macro names come from
 * the database and have their leading macro word swapped for the current language's word. Windows
 * functions take consecutive language texts. Applying writes one key assignment once a chosen
 * macro is known to have actions.
 */
#include "keys/custom_key_choices.h"

#include "pages/language_texts.h"

namespace {

constexpr int kMacroWordText = 331;
constexpr int kFirstWindowsFunctionText = 700;

}  // namespace

CString MacroDisplayName(const CString& name, int language, const CString& macroWord) {
    // The first five characters are compared, so a name such as "Macro 3" keeps its tail " 3"
    // after the replacement word.
    if (language == kFrenchLanguage && name.compare(0, 5, L"Macro") == 0) {
        return macroWord + name.substr(5);
    }
    if (language == kEnglishLanguage && !name.empty() && name[0] == L'宏') {
        return macroWord + name.substr(1);
    }
    return name;
}

std::vector<FunctionChoice> FunctionChoices(int category, DeviceDatabase& database) {
    const LanguageTexts& texts = LanguageTexts::Instance();
    std::vector<FunctionChoice> choices;
    if (category == kMacroCategory) {
        std::vector<MacroRecord> macros;
        database.ListMacros(macros);
        const CString word = texts.GetText(kMacroWordText);
        for (const MacroRecord& macro : macros) {
            choices.push_back(
                {MacroDisplayName(macro.name, texts.Language(), word), macro.macro_id});
        }
    } else if (category == kWindowsFunctionCategory) {
        // The data stored is the function number v, not the text id.
        for (int v = 1; v <= kWindowsFunctionCount; ++v) {
            choices.push_back({texts.GetText(kFirstWindowsFunctionText + v), v});
        }
    }
    return choices;
}

CustomKeyResult ApplyCustomKey(DeviceDatabase& database, int keyCode, int profile, int category,
                               const FunctionChoice& choice) {
    // A count of zero or less returns before anything is written, so no assignment is stored for
    // such a macro.
    if (category == kMacroCategory && database.CountMacroActions(choice.data) <= 0) {
        return CustomKeyResult::kMacroWithoutActions;
    }
    KeyAssignment record;
    record.profile = profile;
    record.key_code = keyCode;
    // The layer is fixed at 0, since the caller passes none.
    record.fn_layer = 0;
    record.macro_type = category;
    record.macro_value = choice.data;
    record.macro_desc = choice.text;
    database.SaveKeyAssignment(record);
    return CustomKeyResult::kStored;
}
