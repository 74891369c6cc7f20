#include "device/catalogue/udev_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

TEST(UdevRulesTest, OneRulePerDistinctIdsInCatalogueOrder) {
    const std::string rules = FormatUdevRules({
        {0x1A2B, 0x3C4D, L"A", 201, 0, L""},
        {0x0c45, 0x7a1b, L"", 105, 1, L""},
        {0x1A2B, 0x3C4D, L"B", 202, 1, L""},
        {0x10000, 0x0001, L"", 1, 0, L""},
    });
    const std::string expected =
        "SUBSYSTEM==\"hidraw\", KERNELS==\"*:1A2B:3C4D.*\", TAG+=\"uaccess\"\n"
        "SUBSYSTEM==\"hidraw\", KERNELS==\"*:0C45:7A1B.*\", TAG+=\"uaccess\"\n";
    EXPECT_TRUE(rules.starts_with(std::string(kUdevRulesHeader) + "\n"));
    ASSERT_GE(rules.size(), expected.size());
    EXPECT_EQ(rules.substr(rules.size() - expected.size()), expected);
    EXPECT_EQ(rules.find("10000"), std::string::npos);
}

// The rules the build writes for the shipped catalogue: one per cable and wireless identity of
// its keyboards, whatever comments come with them.
TEST(UdevRulesTest, TheProgramFolderHoldsTheRulesOfTheShippedCatalogue) {
    const auto file = ReadFileBytes(BRIMLOW_OUT_DIR "/udev/70-brimlow.rules");
    ASSERT_TRUE(file.has_value());
    std::vector<std::string> rules;
    std::istringstream lines(*file);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && !line.starts_with("#")) {
            rules.push_back(line);
        }
    }
    EXPECT_THAT(rules, testing::ElementsAre(
                           R"(SUBSYSTEM=="hidraw", KERNELS=="*:1A2B:3C4D.*", TAG+="uaccess")",
                           R"(SUBSYSTEM=="hidraw", KERNELS=="*:1A2B:3C4E.*", TAG+="uaccess")",
                           R"(SUBSYSTEM=="hidraw", KERNELS=="*:1A2B:3C5A.*", TAG+="uaccess")"));
    EXPECT_TRUE(file->ends_with("\n"));
}

}  // namespace
