// The names given on the profile page: banned words in any letter case, and numbered names.
#include <gtest/gtest.h>

#include <set>

#include "profiles/profile_names.h"

namespace {

// The cases show that matching ignores letter case and finds a banned word anywhere inside the
// name, so "my wtf keys" is banned. Letters split by spaces ("W T F") are allowed, and so is the
// empty name.
TEST(ProfileNamesTest, ABannedWordAnywhereInTheNameInAnyCaseBansIt) {
    const struct {
        const wchar_t* name;
        bool banned;
    } cases[] = {
        {L"Gaming", false},     {L"", false},          {L"WTF", true},
        {L"my wtf keys", true}, {L"StFu", true},       {L"键盘傻逼", true},
        {L"屎", true},          {L"Profile 3", false}, {L"W T F", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBannedName(c.name), c.banned) << WideToUtf8(c.name);
    }
    // The list must hold fifteen words, and each must itself count as banned, so a word added that
    // IsBannedName cannot match fails here.
    EXPECT_EQ(BannedWords().size(), 15u);
    for (const wchar_t* word : BannedWords()) {
        EXPECT_TRUE(IsBannedName(word));
    }
}

TEST(ProfileNamesTest, AUniqueNameTakesTheFirstFreeNumberAndStopsAfterAThousand) {
    std::set<CString> taken = {L"Profile 1", L"Profile 3", L"profile 2"};
    // Set lookup is exact, so "profile 2" does not block "Profile 2". When isTaken always answers
    // true, the expected result is the base followed by 1001.
    auto isTaken = [&](const CString& name) { return taken.contains(name); };
    EXPECT_EQ(MakeUniqueName(L"Profile", isTaken), L"Profile 2") << "compared exactly";
    taken.insert(L"Profile 2");
    EXPECT_EQ(MakeUniqueName(L"Profile", isTaken), L"Profile 4");
    EXPECT_EQ(MakeUniqueName(L"Profil", [](const CString&) { return true; }), L"Profil 1001");
}

}  // namespace
