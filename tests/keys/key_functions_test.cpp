// What a key can be made to do: names and tips of every function type in both languages, the
// plan each type produces on the PC, and the checks before an assignment.
#include "keys/key_functions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/language.h"
#include "device/protocol/key_code_tables.h"
#include "keys/assignment_limits.h"
#include "keys/key_function_plan.h"
#include "pages/language_texts.h"
#include "storage/database_files.h"

namespace {

// Builds an assignment in profile 1 on key code 4, so cases differ only in type, value and
// description. Store further down overrides key_code to put many assignments on distinct keys.
KeyAssignment Assignment(int type, int value, const wchar_t* desc = L"") {
    KeyAssignment assignment;
    assignment.profile = 1;
    assignment.key_code = 4;
    assignment.macro_type = type;
    assignment.macro_value = value;
    assignment.macro_desc = desc;
    return assignment;
}

class KeyFunctionTextsTest : public testing::Test {
protected:
    // CurrentLanguage is global state, so each test starts in English and TearDown resets it to 0,
    // which keeps a language switch inside one test from leaking into the next.
    void SetUp() override { CurrentLanguage = kEnglishLanguage; }
    void TearDown() override { CurrentLanguage = 0; }

    // Texts load from the build output folder, so these tests need the language files built there.
    LanguageTexts texts_{Utf8ToWide(BRIMLOW_OUT_DIR "/")};
};

TEST_F(KeyFunctionTextsTest, TipOfEveryType) {
    struct Case {
        int type;
        int value;
        const wchar_t* desc;
        std::optional<KeyTip> loaded;
        std::optional<KeyTip> assigned;
    };
    // loaded is the tip for a stored assignment and assigned the tip right after assigning with
    // TipMoment::kJustAssigned. Types 5 and 7 differ between the two: once loaded, a value the
    // texts know (mouse 3, shortcut 8) is named from the texts, while an unknown value (5/4, 7/99)
    // falls back to desc. Types 0, 4, 11 and 13 give no tip at all.
    const Case cases[] = {
        {1, 1, L"Disable", KeyTip{L"Disable", L""}, KeyTip{L"Disable", L""}},
        {2, 5, L"B", KeyTip{L"Key function", L"B"}, KeyTip{L"Key function", L"B"}},
        {12, 600, L"Turbo", KeyTip{L"Key function", L"Turbo"}, KeyTip{L"Key function", L"Turbo"}},
        {3, 9, L"Macro 3", KeyTip{L"Macro", L"Macro 3"}, KeyTip{L"Macro", L"Macro 3"}},
        {3, 9, L"Sprint", KeyTip{L"Macro", L"Sprint"}, KeyTip{L"Macro", L"Sprint"}},
        // Mouse buttons and Windows functions are named by their value once loaded.
        {5, 3, L"old", KeyTip{L"Mouse", L"Right button"}, KeyTip{L"Mouse", L"old"}},
        {5, 4, L"odd", KeyTip{L"Mouse", L"odd"}, KeyTip{L"Mouse", L"odd"}},
        {6, 1, L"Play", KeyTip{L"Multimedia", L"Play"}, KeyTip{L"Multimedia", L"Play"}},
        {7, 8, L"x", KeyTip{L"Shortcut", L"Lock screen"}, KeyTip{L"Shortcut", L"x"}},
        {7, 99, L"x", KeyTip{L"Shortcut", L"x"}, KeyTip{L"Shortcut", L"x"}},
        {8, 1, L"notepad", KeyTip{L"Program", L"notepad"}, KeyTip{L"Program", L"notepad"}},
        {9, 2, L"example.org", KeyTip{L"Web page", L"example.org"},
         KeyTip{L"Web page", L"example.org"}},
        {10, 3, L"hello", KeyTip{L"Text", L"hello"}, KeyTip{L"Text", L"hello"}},
        {11, 4, L"Profile 2", std::nullopt, std::nullopt},
        {0, 0, L"", std::nullopt, std::nullopt},
        {4, 1, L"", std::nullopt, std::nullopt},
        {13, 1, L"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        const KeyAssignment assignment = Assignment(c.type, c.value, c.desc);
        EXPECT_EQ(KeyFunctionTip(assignment, texts_), c.loaded);
        EXPECT_EQ(KeyFunctionTip(assignment, texts_, TipMoment::kJustAssigned), c.assigned);
    }

    // Changing CurrentLanguage mid-test takes effect at the next call, and TearDown still restores
    // it afterwards.
    CurrentLanguage = kFrenchLanguage;
    // The default empty desc shows the French names come from type and value alone.
    EXPECT_EQ(KeyFunctionTip(Assignment(7, 8), texts_), (KeyTip{L"Raccourci", L"Verrouiller"}));
    EXPECT_EQ(KeyFunctionTip(Assignment(5, 1), texts_), (KeyTip{L"Souris", L"Bouton gauche"}));
}

TEST_F(KeyFunctionTextsTest, NamesOfFunctionsNamedByNumber) {
    struct Case {
        int type;
        int value;
        const wchar_t* name;
    } cases[] = {
        {1, 1, L"Disable"},   {2, 238, L"Play/Pause"},  {2, 249, L"Computer"}, {2, 5, L""},
        {12, 700, L""},       {5, 8, L"Back button"},   {5, 4, L""},           {6, 7, L"Mute"},
        {6, 8, L""},          {7, 15, L"Close window"}, {7, 16, L""},          {3, 1, L""},
        {7, 2147483647, L""},
    };
    // KeyFunctionName gives an empty string both for values the texts do not name and for types
    // named by their desc (type 3). The same holds for the int maximum.
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFunctionName(c.type, c.value, texts_), c.name)
            << "type " << c.type << " value " << c.value;
    }
    // 224 and 499 map to kKeyFunctionType and 500 to kHighCodeFunctionType, which puts the
    // boundary between 499 and 500.
    EXPECT_EQ(PickerFunctionType(224), kKeyFunctionType);
    EXPECT_EQ(PickerFunctionType(499), kKeyFunctionType);
    EXPECT_EQ(PickerFunctionType(500), kHighCodeFunctionType);
}

// Each media code with the consumer usage sent for it and the text that names it.
TEST(MediaFunctionsTest, CodesUsagesAndNames) {
    // Each row holds a media code, its consumer usage and its text id. Codes 232 to 249 are all
    // present, and 231 and 250 are absent.
    const int expected[][3] = {
        {232, 0x183, 272}, {233, 0xEA, 235},  {234, 0xE9, 234},  {235, 0xE2, 236},
        {236, 0xB7, 231},  {237, 0xB6, 232},  {238, 0xCD, 230},  {239, 0xB5, 233},
        {240, 0x18A, 271}, {241, 0x223, 273}, {242, 0x192, 270}, {243, 0x224, 276},
        {244, 0x225, 277}, {245, 0x226, 275}, {246, 0x227, 274}, {247, 0x221, 279},
        {248, 0x22A, 278}, {249, 0x194, 252},
    };
    // Matching the size rules out media entries beyond these 18 rows.
    ASSERT_EQ(MediaFunctions().size(), std::size(expected));
    for (const auto& [code, usage, text] : expected) {
        const MediaFunction* media = FindMediaFunction(code);
        ASSERT_NE(media, nullptr) << code;
        EXPECT_EQ(media->consumerUsage, usage) << code;
        EXPECT_EQ(media->nameText, text) << code;
        // A media code is injected on the consumer page with its usage, not on the keyboard page
        // with its code.
        EXPECT_EQ(KeyCodeInput(code, true), (InjectedInput{InputPage::kConsumer, usage, true}));
    }
    EXPECT_EQ(FindMediaFunction(231), nullptr);
    EXPECT_EQ(FindMediaFunction(250), nullptr);
}

TEST(KeyFunctionPlanTest, WhatEachTypeDoesOnThePc) {
    using P = KeyFunctionPlan;
    struct Case {
        int type;
        int value;
        bool pressed;
        KeyFunctionPlan plan;
    } cases[] = {
        {2, 4, true, P{KeyAction::kInject, {InputPage::kKeyboard, 4, true}, 0}},
        {2, 4, false, P{KeyAction::kInject, {InputPage::kKeyboard, 4, false}, 0}},
        {2, 224, true, P{KeyAction::kInject, {InputPage::kKeyboard, 224, true}, 0}},
        {2, 238, true, P{KeyAction::kInject, {InputPage::kConsumer, 0xCD, true}, 0}},
        {2, 238, false, P{KeyAction::kInject, {InputPage::kConsumer, 0xCD, false}, 0}},
        {2, 300, true, P{}},
        {2, 0, true, P{}},
        // Right button is bit 1, middle bit 2, the fourth and fifth buttons bits 3 and 4.
        {5, 3, true, P{KeyAction::kInject, {InputPage::kMouse, 1, true}, 0}},
        {5, 3, false, P{KeyAction::kInject, {InputPage::kMouse, 1, false}, 0}},
        {5, 2, true, P{KeyAction::kInject, {InputPage::kMouse, 2, true}, 0}},
        {5, 8, true, P{KeyAction::kInject, {InputPage::kMouse, 3, true}, 0}},
        {5, 7, true, P{KeyAction::kInject, {InputPage::kMouse, 4, true}, 0}},
        {5, 4, true, P{}},
        {7, 8, true, P{KeyAction::kPlayShortcut, {}, 8}},
        {7, 8, false, P{}},
        {3, 12, true, P{KeyAction::kStartMacro, {}, 12}},
        {3, 12, false, P{KeyAction::kReleaseMacroKey, {}, 12}},
        {8, 5, true, P{KeyAction::kPostToMainWindow, {}, 5}},
        {11, 6, true, P{KeyAction::kPostToMainWindow, {}, 6}},
        {9, 5, false, P{}},
        {1, 1, true, P{}},
        {6, 1, true, P{}},
        {12, 600, true, P{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlanKeyFunction(Assignment(c.type, c.value), c.pressed), c.plan)
            << "type " << c.type << " value " << c.value << (c.pressed ? " down" : " up");
    }
    EXPECT_EQ(kKeyFunctionMessage, 1092u);
}

// The fixture works on the database db_ from DeviceDatabaseTest. Store saves count assignments of
// one type, all in profile 1, on consecutive key codes starting at firstCode.
class AssignmentLimitsTest : public DeviceDatabaseTest {
protected:
    void Store(int type, int count, int firstCode = 4) {
        for (int i = 0; i < count; ++i) {
            KeyAssignment assignment = Assignment(type, 1);
            assignment.key_code = firstCode + i;
            // An ASSERT inside a helper returns only from the helper, so after a failed save the
            // test goes on with fewer rows.
            ASSERT_GT(db_.SaveKeyAssignment(assignment), 0);
        }
    }

    // Maps each key code the keyboard has to a position. kFnKeyCode is present yet refused below,
    // and code 6 is absent.
    KeyPositionMap positions_{{4, 0}, {5, 1}, {kFnKeyCode, 2}, {200, 3}};
};

TEST_F(AssignmentLimitsTest, FnKeyAndKeysTheKeyboardLacksAreRefused) {
    for (const int key : {0, kFnKeyCode, 6}) {
        // Key 0, the Fn key and a code missing from positions_ all give kNoKey, while key 4
        // passes.
        EXPECT_EQ(ValidateAssignment(db_, positions_, 1, 0, key), AssignmentRefusal::kNoKey) << key;
    }
    EXPECT_EQ(ValidateAssignment(db_, positions_, 1, 0, 4), AssignmentRefusal::kNone);
    EXPECT_EQ(RefusalMessageOf(AssignmentRefusal::kNoKey).text, 365);
    EXPECT_EQ(RefusalMessageOf(AssignmentRefusal::kNoKey).caption, 366);
}

TEST_F(AssignmentLimitsTest, SixtyFourCountedAssignmentsFillALayer) {
    // Types the keyboard does not carry out do not count.
    for (const int type : {5, 6, 8, 9, 10, 11}) {
        // Types 5, 6 and 8 to 11 land once each on codes 105 to 111, clear of the counted ranges
        // that follow.
        Store(type, 1, 100 + type);
    }
    // The three counted types fill codes 4 to 33, 40 to 59 and 60 to 72, with no overlap.
    Store(kKeyFunctionType, 30, 4);
    Store(kMacroFunctionType, 20, 40);
    Store(kShortcutFunctionType, 13, 60);
    // 30 + 20 + 13 = 63, so only these types count and the six stored first do not.
    EXPECT_EQ(CountLimitedAssignments(db_, 1, 0), 63);
    // With 63 counted, another key is still accepted, so the layer holds up to 64.
    EXPECT_EQ(ValidateAssignment(db_, positions_, 1, 0, 200), AssignmentRefusal::kNone);
    EXPECT_EQ(CheckAfterDisabling(db_, 1, 0), AssignmentRefusal::kNone);

    // A high-code function on key 200 is the 64th counted assignment and fills layer 0.
    Store(kHighCodeFunctionType, 1, 200);
    // Full: refused also for a key that is already assigned; the other layer is free.
    EXPECT_EQ(ValidateAssignment(db_, positions_, 1, 0, 4), AssignmentRefusal::kTooMany);
    EXPECT_EQ(ValidateAssignment(db_, positions_, 1, 1, 4), AssignmentRefusal::kNone);
    // CheckAfterDisabling reports kTooMany once layer 0 holds 64.
    EXPECT_EQ(CheckAfterDisabling(db_, 1, 0), AssignmentRefusal::kTooMany);
    EXPECT_EQ(RefusalMessageOf(AssignmentRefusal::kTooMany).text, 371);
    EXPECT_EQ(RefusalMessageOf(AssignmentRefusal::kTooMany).caption, 372);
}

}  // namespace
