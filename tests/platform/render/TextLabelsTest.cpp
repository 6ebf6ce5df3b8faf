// The labels' text: UTF-8 to code points, Portuguese accents kept, broken bytes shown as '?'.
#include "platform/render/TextLabels.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLabelsTest, Utf8DecodesAccentsAndShowsBrokenBytesAsQuestionMarks) {
    const struct {
        std::string text;
        std::vector<uint32_t> points;
    } cases[] = {
        {"Aparência", {'A', 'p', 'a', 'r', 0xEA, 'n', 'c', 'i', 'a'}},
        {"ação", {'a', 0xE7, 0xE3, 'o'}},
        {"R$ 1.500", {'R', '$', ' ', '1', '.', '5', '0', '0'}},
        {"\xE2\x82\xAC", {0x20AC}},  // a euro sign: three bytes, one point
        {"a\xC3", {'a', '?'}},       // cut short at the end
        {"\xC3(", {'?', '('}},       // a lead byte without its follower
        {"\xFF", {'?'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextLabels::decodeUtf8(c.text), c.points);
    }
}

}  // namespace
