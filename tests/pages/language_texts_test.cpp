// Texts by number in the current language, the fallbacks, and the language switch that tells
// the pages to re-read their texts.
#include "pages/language_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/language.h"
#include "pages/default_names.h"
#include "support/temp_folder.h"

namespace {

class LanguageTextsTest : public testing::Test {
protected:
    void SetUp() override { CurrentLanguage = kEnglishLanguage; }
    void TearDown() override { CurrentLanguage = 0; }

    // A program folder of its own, with made-up words to tell the rules' results apart.
    static CString OwnFolder(const TempFolder& folder) {
        folder.WriteFile("language/1033.lan", "[KB.DIALOG]\n65=Profile\n331=Macro\n51=Keys\n");
        folder.WriteFile("language/1036.lan", "[KB.DIALOG]\n65=Profil\n331=Macrô\n51=Touches\n");
        return Utf8ToWide(folder.Path() + "/");
    }
};

TEST_F(LanguageTextsTest, ShippedTextsInBothLanguages) {
    LanguageTexts texts(Utf8ToWide(BRIMLOW_OUT_DIR "/"));
    EXPECT_EQ(texts.GetText(61), L"No keyboard connected");
    EXPECT_EQ(texts.GetText(L"kb.dialog", 51), L"Keys");
    EXPECT_EQ(texts.GetText(999999), L"");
    CurrentLanguage = kFrenchLanguage;
    EXPECT_EQ(texts.GetText(61), L"Aucun clavier connect\u00e9");
    EXPECT_EQ(texts.GetText(L"other section", 61), L"");
}

TEST_F(LanguageTextsTest, LanguageWithoutItsFileFallsBackToEnglish) {
    TempFolder folder;
    folder.WriteFile("language/1033.lan", "[KB.DIALOG]\n51=Keys\n");
    LanguageTexts texts(Utf8ToWide(folder.Path() + "/"));
    for (const int language : {kFrenchLanguage, 2057, 0}) {
        CurrentLanguage = language;
        EXPECT_EQ(texts.GetText(51), L"Keys") << language;
    }
    // A file without the text gives the empty text, not the English one.
    folder.WriteFile("language/1036.lan", "[KB.DIALOG]\n52=Macros\n");
    CurrentLanguage = kFrenchLanguage;
    EXPECT_EQ(texts.GetText(51), L"");
    EXPECT_EQ(LanguageTexts::FilePath(L"/p/", 1036), L"/p/language/1036.lan");
}

TEST_F(LanguageTextsTest, SwitchTellsEachSubscriberOnceAfterTheLanguageChanged) {
    TempFolder folder;
    LanguageTexts texts(OwnFolder(folder));
    std::vector<std::wstring> first;
    std::vector<std::wstring> second;
    auto keep = texts.SubscribeApplyLanguage([&] { first.push_back(texts.GetText(51)); });
    auto gone = texts.SubscribeApplyLanguage([&] { second.push_back(texts.GetText(51)); });

    texts.SetLanguage(kFrenchLanguage);
    EXPECT_EQ(CurrentLanguage.load(), kFrenchLanguage);
    EXPECT_EQ(first, std::vector<std::wstring>{L"Touches"});
    EXPECT_EQ(second, std::vector<std::wstring>{L"Touches"});

    // A page that went away is told nothing; applying again re-reads in the current language.
    gone.Reset();
    texts.ApplyLanguage();
    texts.SetLanguage(kEnglishLanguage);
    EXPECT_EQ(first, (std::vector<std::wstring>{L"Touches", L"Touches", L"Keys"}));
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(LanguageTextsTest, DefaultNamesFollowTheLanguage) {
    TempFolder folder;
    const LanguageTexts texts(OwnFolder(folder));
    struct Case {
        int language;
        const wchar_t* name;
        const wchar_t* profile;
        const wchar_t* macro;
    } cases[] = {
        {kFrenchLanguage, L"Profile 2", L"Profil 2", L"Profile 2"},
        // A typed name that starts with the word changes too.
        {kFrenchLanguage, L"Profiler", L"Profilr", L"Profiler"},
        {kEnglishLanguage, L"Profil 2", L"Profile 2", L"Profil 2"},
        {kEnglishLanguage, L"Profile 2", L"Profile 2", L"Profile 2"},
        {kFrenchLanguage, L"Macro 3", L"Macro 3", L"Macr\u00f4 3"},
        {kEnglishLanguage, L"Macro - 1", L"Macro - 1", L"Macro - 1"},
        {kEnglishLanguage, L"Macr", L"Macr", L"Macr"},
        {2057, L"Profile 2", L"Profile 2", L"Profile 2"},
        {2057, L"Macro 3", L"Macro 3", L"Macro 3"},
    };
    for (const Case& c : cases) {
        CurrentLanguage = c.language;
        EXPECT_EQ(LocalizedProfileName(c.name, texts), c.profile) << c.language;
        EXPECT_EQ(LocalizedMacroName(c.name, texts), c.macro) << c.language;
    }
}

}  // namespace
