// What a key can be made to do: the function types of an assignment (storage/key_assignment.h)
// with the meaning of their values, and the texts the program shows for them. Texts are
// numbers of the language file.
#pragma once

#include <optional>
#include <span>

#include "lumoui/base/cstring.h"
#include "storage/key_assignment.h"

class LanguageTexts;

// Picker codes from here on are stored as type 12, below as type 2.
inline constexpr int kFirstHighPickerCode = 500;

// A media or application function of the picker: its code, the consumer-control usage sent
// for it and the text of its name.
struct MediaFunction {
    int code = 0;
    int consumerUsage = 0;
    int nameText = 0;
};

// Codes 232 to 249 in order.
std::span<const MediaFunction> MediaFunctions();
// The media function of a code, or none.
const MediaFunction* FindMediaFunction(int code);

// The assignment type of a picker entry's code: 2 below 500, else 12.
int PickerFunctionType(int code);

// Name texts by value; 0 when the value has none. Mouse buttons (type 5): 1 left, 2 middle,
// 3 right, 7 fifth, 8 fourth. Media by number (type 6): 1 to 7, play/pause, stop, previous,
// next, volume up, volume down, mute. Windows functions (type 7): 1 to 15, text 700 + value.
int MouseButtonText(int value);
int MultimediaText(int value);
int WindowsFunctionText(int value);
// The category shown first in a key's tip; 0 for types without one.
int KeyFunctionCategoryText(int type);

// The name the editors store as the assignment's macro_desc for functions named by number:
// a disabled key, a media code (types 2 and 12), a mouse button, media by number, a Windows
// function. Empty for the others, whose name comes with them (the picker entry's label, the
// macro's name, the parameter text).
CString KeyFunctionName(int type, int value, const LanguageTexts& texts);

// The tip of a reassigned key on the keyboard picture.
struct KeyTip {
    CString category;
    CString function;

    bool operator==(const KeyTip&) const = default;
};

enum class TipMoment {
    // The page loads a profile: names by number and macro names follow the language.
    kProfileLoaded,
    // Right after the user assigned it: the stored name as it is.
    kJustAssigned,
};

// The tip of an assignment; none for types that get no tip (0, 4, 11, above 12). A disabled
// key shows its category alone.
std::optional<KeyTip> KeyFunctionTip(const KeyAssignment& assignment, const LanguageTexts& texts,
                                     TipMoment moment = TipMoment::kProfileLoaded);
