/*
 * Tests FormatUdevRules, which turns match entries into udev rules text, and checks the rules file
 * the build writes for the shipped catalogue. RuleLines drops comment and blank lines, so the
 * checks compare rules only, whatever comments surround them.
 */
#include "device/catalogue/udev_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

// The rule lines of a rules file, comments and blank lines left out.
std::vector<std::string> RuleLines(const std::string& rules) {
    // A line counts as a comment only when "#" is its first character, so an indented comment
    // would be kept as a rule.
    std::vector<std::string> lines;
    std::istringstream stream(rules);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && !line.starts_with("#")) {
            lines.push_back(line);
        }
    }
    return lines;
}

constexpr const char* kUinputRule =
    R"(KERNEL=="uinput", SUBSYSTEM=="misc", OPTIONS+="static_node=uinput", TAG+="uaccess")";

TEST(UdevRulesTest, UinputThenTwoRulesPerDistinctIdsInCatalogueOrder) {
    // Entries one and three share 1A2B:3C4D and yield a single pair of rules, at the place of the
    // first. The entry with vendor 0x10000, which exceeds 0xFFFF, yields none.
    const std::string rules = FormatUdevRules({
        {0x1A2B, 0x3C4D, L"A", 201, 0, L""},
        {0x0c45, 0x7a1b, L"", 105, 1, L""},
        {0x1A2B, 0x3C4D, L"B", 202, 1, L""},
        {0x10000, 0x0001, L"", 1, 0, L""},
    });
    EXPECT_TRUE(rules.starts_with(std::string(kUdevRulesHeader) + "\n"));
    // The same ids appear uppercase in the hidraw KERNELS pattern and lowercase in the input
    // ATTRS: 0x0c45 becomes "0C45" and "0c45".
    EXPECT_THAT(
        RuleLines(rules),
        testing::ElementsAre(
            kUinputRule, R"(SUBSYSTEM=="hidraw", KERNELS=="*:1A2B:3C4D.*", TAG+="uaccess")",
            R"(SUBSYSTEM=="input", KERNEL=="event*", ATTRS{id/vendor}=="1a2b", ATTRS{id/product}=="3c4d", TAG+="uaccess")",
            R"(SUBSYSTEM=="hidraw", KERNELS=="*:0C45:7A1B.*", TAG+="uaccess")",
            R"(SUBSYSTEM=="input", KERNEL=="event*", ATTRS{id/vendor}=="0c45", ATTRS{id/product}=="7a1b", TAG+="uaccess")"));
    EXPECT_TRUE(rules.ends_with("\n"));
}

// The rules the build writes for the shipped catalogue: one per cable and wireless identity of
// its keyboards, whatever comments come with them.
TEST(UdevRulesTest, TheProgramFolderHoldsTheRulesOfTheShippedCatalogue) {
    const auto file = ReadFileBytes(BRIMLOW_OUT_DIR "/udev/70-brimlow.rules");
    ASSERT_TRUE(file.has_value());
    std::vector<std::string> hidraw;
    for (const std::string& line : RuleLines(*file)) {
        if (line.starts_with(R"(SUBSYSTEM=="hidraw")")) {
            hidraw.push_back(line);
        }
    }
    EXPECT_THAT(hidraw, testing::ElementsAre(
                            R"(SUBSYSTEM=="hidraw", KERNELS=="*:1A2B:3C4D.*", TAG+="uaccess")",
                            R"(SUBSYSTEM=="hidraw", KERNELS=="*:1A2B:3C4E.*", TAG+="uaccess")",
                            R"(SUBSYSTEM=="hidraw", KERNELS=="*:1A2B:3C5A.*", TAG+="uaccess")"));
    EXPECT_EQ(RuleLines(*file).front(), kUinputRule);
    // The uinput rule plus two rules for each of the three identities gives 1 + 3 × 2 = 7 rule
    // lines.
    EXPECT_EQ(RuleLines(*file).size(), 7u);
    EXPECT_TRUE(file->ends_with("\n"));
}

}  // namespace
