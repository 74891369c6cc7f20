/*
 * Holds the fixed tables of media functions, mouse-button texts and category texts, and turns
 * assignment types and values into language-file text numbers, then into names and key tips.
 * FindMediaFunction indexes the media table by code offset rather than searching it.
 * KeyFunctionName gives the names the editors store. KeyFunctionTip builds the picture tips, and
 * on a profile load it names functions by number again so that they follow the current language.
 */
#include "keys/key_functions.h"

#include <algorithm>
#include <array>

#include "pages/default_names.h"
#include "pages/language_texts.h"

namespace {

// Sorted by code without gaps: FindMediaFunction takes the code minus the first code as the index,
// so an entry out of order or missing would pair codes with the wrong usage and name.
constexpr std::array<MediaFunction, 18> kMediaFunctions = {{
    {232, 0x183, 272},  // media player
    {233, 0xEA, 235},   // volume down
    {234, 0xE9, 234},   // volume up
    {235, 0xE2, 236},   // mute
    {236, 0xB7, 231},   // stop
    {237, 0xB6, 232},   // previous track
    {238, 0xCD, 230},   // play/pause
    {239, 0xB5, 233},   // next track
    {240, 0x18A, 271},  // e-mail
    {241, 0x223, 273},  // browser home
    {242, 0x192, 270},  // calculator
    {243, 0x224, 276},  // browser back
    {244, 0x225, 277},  // browser forward
    {245, 0x226, 275},  // browser stop
    {246, 0x227, 274},  // browser refresh
    {247, 0x221, 279},  // browser search
    {248, 0x22A, 278},  // favourites
    {249, 0x194, 252},  // my computer
}};

struct ValueText {
    int value;
    int text;
};

constexpr ValueText kMouseButtonTexts[] = {{1, 220}, {2, 222}, {3, 223}, {7, 227}, {8, 228}};

constexpr ValueText kCategoryTexts[] = {
    {kDisabledFunctionType, 202}, {kKeyFunctionType, 205},     {kHighCodeFunctionType, 205},
    {kMacroFunctionType, 206},    {kMouseFunctionType, 207},   {kMultimediaFunctionType, 208},
    {kShortcutFunctionType, 209}, {kProgramFunctionType, 210}, {kWebPageFunctionType, 211},
    {kTypeTextFunctionType, 212},
};

// Linear search returning the first match, or 0 when the value is absent, which callers read as no
// text; for example, Lookup(kMouseButtonTexts, 4) is 0.
int Lookup(std::span<const ValueText> table, int value) {
    const auto found = std::find_if(table.begin(), table.end(), [value](const ValueText& entry) {
        return entry.value == value;
    });
    return found != table.end() ? found->text : 0;
}

// A text number of 0 means none: the result is empty and the language texts are not asked.
CString TextOrEmpty(int number, const LanguageTexts& texts) {
    return number != 0 ? texts.GetText(number) : CString();
}

}  // namespace

std::span<const MediaFunction> MediaFunctions() {
    return kMediaFunctions;
}

// Example: code 240 gives index 8, the entry of code 240; codes 231 and 250 give nullptr.
const MediaFunction* FindMediaFunction(int code) {
    const int first = kMediaFunctions.front().code;
    if (code < first || code > kMediaFunctions.back().code) {
        return nullptr;
    }
    return &kMediaFunctions[static_cast<size_t>(code - first)];
}

// Example: 499 gives type 2, and 500 gives type 12.
int PickerFunctionType(int code) {
    return code < kFirstHighPickerCode ? kKeyFunctionType : kHighCodeFunctionType;
}

int MouseButtonText(int value) {
    return Lookup(kMouseButtonTexts, value);
}

// Example: value 1 gives text 230 and value 7 gives text 236; 0 or 8 gives 0.
int MultimediaText(int value) {
    return value >= 1 && value <= 7 ? 229 + value : 0;
}

int WindowsFunctionText(int value) {
    return value >= 1 && value <= 15 ? 700 + value : 0;
}

int KeyFunctionCategoryText(int type) {
    return Lookup(kCategoryTexts, type);
}

CString KeyFunctionName(int type, int value, const LanguageTexts& texts) {
    switch (type) {
        case kDisabledFunctionType:
            return texts.GetText(202);
        case kKeyFunctionType:
        // Both types get a name only for media codes; any other key code gets an empty name.
        case kHighCodeFunctionType: {
            const MediaFunction* media = FindMediaFunction(value);
            return media != nullptr ? texts.GetText(media->nameText) : CString();
        }
        case kMouseFunctionType:
            return TextOrEmpty(MouseButtonText(value), texts);
        case kMultimediaFunctionType:
            return TextOrEmpty(MultimediaText(value), texts);
        case kShortcutFunctionType:
            return TextOrEmpty(WindowsFunctionText(value), texts);
        default:
            return CString();
    }
}

std::optional<KeyTip> KeyFunctionTip(const KeyAssignment& assignment, const LanguageTexts& texts,
                                     TipMoment moment) {
    const int type = assignment.macro_type;
    const int category = KeyFunctionCategoryText(type);
    if (category == 0) {
        return std::nullopt;
    }
    KeyTip tip{texts.GetText(category), assignment.macro_desc};
    if (type == kDisabledFunctionType) {
        tip.function.clear();
    } else if (moment == TipMoment::kProfileLoaded) {
        const int value = assignment.macro_value;
        int number = 0;
        if (type == kMacroFunctionType) {
            tip.function = LocalizedMacroName(assignment.macro_desc, texts);
        } else if (type == kMouseFunctionType) {
            number = MouseButtonText(value);
        } else if (type == kShortcutFunctionType) {
            number = WindowsFunctionText(value);
        }
        if (number != 0) {
            tip.function = texts.GetText(number);
        }
    }
    return tip;
}
