/*
 * Checks ChooseDisplayScale against a table of environment values and stored settings: a readable
 * environment value wins, while an unset, empty or unreadable one leaves the setting in force.
 * Results outside 1 to 4 are brought into that range (12 gives 4, 0.5 gives 1), but 0, negative
 * values and a comma decimal count as unset.
 */
#include "app/display_scale_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayScaleChoiceTest, TheEnvironmentWinsThenTheSettingAndNonsenseCountsAsUnset) {
    const struct {
        const char* environment;
        std::optional<CString> setting;
        std::optional<double> chosen;
    } cases[] = {
        {nullptr, std::nullopt, std::nullopt},
        {"2", std::nullopt, 2.0},
        {nullptr, L"1.5", 1.5},
        {"1.25", L"3", 1.25},
        {" 1.6 ", std::nullopt, 1.5},
        {"abc", L"1.75", 1.75},  // an unreadable variable leaves the setting in force
        {"", L"2", 2.0},
        {"0", std::nullopt, std::nullopt},
        {"-2", L"nonsense", std::nullopt},
        {"2x", std::nullopt, std::nullopt},
        {"12", std::nullopt, 4.0},
        {"0.5", std::nullopt, 1.0},
        {nullptr, L"1,5", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each failure names its case, with an absent value printed as "(unset)".
        SCOPED_TRACE(testing::Message()
                     << (c.environment != nullptr ? c.environment : "(unset)") << " / "
                     << (c.setting ? WideToUtf8(*c.setting) : "(unset)"));
        EXPECT_EQ(ChooseDisplayScale(c.environment, c.setting), c.chosen);
    }
}

}  // namespace
