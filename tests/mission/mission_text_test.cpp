// Numbers and messages as the player reads them on the HUD.
#include "mission/mission_text.h"

#include <gtest/gtest.h>

using namespace mission;

// Covers the edges of a float: negative zero shows no sign, and 16777216 (2 to the 24th) must come
// out in full, not with an exponent.
TEST(MissionText, NumbersAreWholeOrShortest) {
    const struct {
        float v;
        const char* shown;
    } cases[] = {
        {35, "35"},    {0, "0"},     {-0.0f, "0"}, {1.5f, "1.5"},
        {0.1f, "0.1"}, {240, "240"}, {-2, "-2"},   {16777216, "16777216"},
    };
    for (auto& c : cases) EXPECT_EQ(number_text(c.v), c.shown) << c.v;
}

// Halves go away from zero, so 2.5 gives "03" where round-half-even would give "02".
TEST(MissionText, ClockRoundsHalfAwayAndPads) {
    const struct {
        float v;
        const char* shown;
    } cases[] = {
        {7, "07"},    {123, "123"},   {0, "00"},      {0.4f, "00"},   {-0.4f, "00"}, {0.5f, "01"},
        {2.5f, "03"}, {-0.5f, "-01"}, {-3.2f, "-03"}, {59.98f, "60"}, {9.5f, "10"},
    };
    for (auto& c : cases) EXPECT_EQ(clock_text(c.v), c.shown) << c.v;
}

TEST(MissionText, MessagesSplitIntoWholeCharacters) {
    auto chars = characters_of("任务完成");
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0], "任");
    EXPECT_EQ(chars[3], "成");
    EXPECT_EQ(characters_of("EF3").size(), 3u);
    // The literal is split because a hex escape swallows every hex digit after it, and b is one.
    // The byte E4 opens a three-byte sequence that b cannot continue, so it alone becomes U+FFFD.
    EXPECT_EQ(characters_of("a\xE4"
                            "b"),
              (std::vector<std::string>{"a", "\xEF\xBF\xBD", "b"}));
}
