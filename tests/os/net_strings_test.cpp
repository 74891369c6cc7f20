/*
 * Checks that lists written with NetStrings read back unchanged through ReadNetStrings: the empty
 * list, an empty string, embedded NUL, comma and colon bytes, and 1000 bytes. It also checks that
 * ReadNetStrings refuses any input that is not made of whole netstrings, such as a bad length, a
 * bad terminator, a sign, a space, a leading zero or an overflowing length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/net_strings.h"

namespace {

TEST(NetStringsTest, StringsReadBackAsTheyWereWritten) {
    const std::vector<std::string> cases[] = {
        {}, {""}, {"open", "/tmp/a b.xml"}, {std::string("a\0,:b", 5)}, {std::string(1000, 'x')}};
    for (const auto& strings : cases) {
        // back starts with a stale entry, so a passing case shows that reading replaces the list
        // rather than adding to it.
        std::vector<std::string> back{"stale"};
        ASSERT_TRUE(ReadNetStrings(NetStrings(strings), back));
        EXPECT_EQ(back, strings);
    }
}

TEST(NetStringsTest, AnythingButWholeNetstringsIsRefused) {
    // The largest unsigned long long written in decimal. Adding a 0 after it makes the length
    // overflow.
    const std::string huge = std::to_string(static_cast<unsigned long long>(-1));
    for (const std::string& bytes : std::vector<std::string>{
             "4:open", "4:open;", "4open,", ":open,", "5:open,", "3:open,", "4:ope", "4:", "4",
             "+4:open,", "-4:open,", " 4:open,", "04:open,", "00:,", "2:ok,04:open,", huge + ":x,",
             huge + "0:x,", "99999999999999999999999999:x,"}) {
        std::vector<std::string> strings;
        EXPECT_FALSE(ReadNetStrings(bytes, strings)) << bytes;
    }
}

}  // namespace
