#include "platform/render/glyph_atlas.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The Chinese texts the game's HUD shows.
const char* const kGameTexts[] = {"任务完成",
                                  "目标完成",
                                  "达到目标",
                                  "顺河而下",
                                  "欢迎来到詹姆斯镇",
                                  "欢迎来到克拉伦斯",
                                  "好吧，对豪华轿车发动空袭"};

class GlyphAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(atlas.load_font(kDefaultFontPath, 0, error)) << error;
    }
    GlyphAtlas atlas{48.0f};
};

TEST_F(GlyphAtlasTest, HasInkedGlyphsForEveryGameText) {
    for (const char* text : kGameTexts) {
        atlas.add_text(text);
        for (char32_t cp : decode_utf8(text)) {
            const Glyph* g = atlas.glyph(cp);
            ASSERT_NE(g, nullptr);
            EXPECT_TRUE(g->in_font) << text << " U+" << std::hex << static_cast<unsigned>(cp);
            ASSERT_GT(g->w, 0);
            ASSERT_GT(g->h, 0);
            // The bitmap holds ink where the glyph sits.
            int ink = 0;
            for (int y = g->y; y < g->y + g->h; ++y)
                for (int x = g->x; x < g->x + g->w; ++x)
                    ink += atlas.pixels()[y * atlas.width() + x] > 128;
            EXPECT_GT(ink, 10) << text;
        }
    }
}

TEST_F(GlyphAtlasTest, GrowsOnDemandWithoutMovingOldGlyphs) {
    atlas.add_text("任务");
    Glyph first = *atlas.glyph(U'任');
    std::uint64_t version = atlas.version();
    int height = atlas.height();
    // A few hundred CJK characters force the atlas to grow.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 600; ++cp) atlas.add_code_point(cp);
    EXPECT_GT(atlas.version(), version);
    EXPECT_GT(atlas.height(), height);
    EXPECT_EQ(atlas.glyph(U'任')->x, first.x);
    EXPECT_EQ(atlas.glyph(U'任')->y, first.y);
    // Laying out a new character adds it, rasterised at the size it is drawn.
    EXPECT_FALSE(atlas.has_glyph(U'镇', 24));
    atlas.layout(std::string("\xE9\x95\x87"), {0, 0}, {100, 100}, 24, TextAlign::Left);
    EXPECT_TRUE(atlas.has_glyph(U'镇', 24));
    EXPECT_FALSE(atlas.has_glyph(U'镇'));
}

TEST_F(GlyphAtlasTest, AlignsLinesInsideTheRectangle) {
    const Vec2 min{100, 50}, max{500, 200};
    auto quads_left = atlas.layout("任务完成", min, max, 32, TextAlign::Left);
    auto quads_right = atlas.layout("任务完成", min, max, 32, TextAlign::Right);
    auto quads_center = atlas.layout("任务完成", min, max, 32, TextAlign::Center);
    ASSERT_EQ(quads_left.size(), 4u);
    float width = atlas.line_width(decode_utf8("任务完成"), 32);
    // CJK glyphs advance one em, a little under the line height for this font.
    EXPECT_GT(width, 3 * 32);
    EXPECT_LE(width, 4 * 32);
    EXPECT_NEAR(quads_left[0].min.x, min.x, 4);
    EXPECT_NEAR(quads_right[3].max.x, max.x, 4);
    EXPECT_NEAR((quads_center[0].min.x + quads_center[3].max.x) * 0.5f, (min.x + max.x) * 0.5f, 4);
    for (const auto& q : quads_left) {
        EXPECT_GE(q.min.y, min.y - 1);
        EXPECT_LE(q.max.y, min.y + 32 + 1);
    }
    // A line break starts the next line one line height lower, back at the left.
    auto two = atlas.layout("目标\n完成", min, max, 32, TextAlign::Left);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_NEAR(two[2].min.y - two[0].min.y, 32, 3);
    EXPECT_NEAR(two[2].min.x, two[0].min.x, 3);
}

TEST(DecodeUtf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"任务", U"任务"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},
        {"\xE4\xBB", U"\uFFFD\uFFFD"},            // cut off: each stray byte shows
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.in), c.out) << c.in;
}

TEST(GlyphAtlasFont, MissingFontIsAnErrorNamingTheFile) {
    GlyphAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.load_font("/nonexistent/font.ttc", 0, error));
    EXPECT_NE(error.find("/nonexistent/font.ttc"), std::string::npos);
    EXPECT_FALSE(atlas.load_font(kDefaultFontPath, 57, error));
    EXPECT_NE(error.find("face 57"), std::string::npos);
    EXPECT_EQ(atlas.glyph(U'A'), nullptr);
    EXPECT_TRUE(atlas.layout("A", {0, 0}, {9, 9}, 10, TextAlign::Left).empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Each label's glyphs come rasterised at the label's own size and sit on
// whole pixels: one atlas texel to a screen pixel, so big text is as sharp as small.
class GlyphsAtTheirSize : public ::testing::TestWithParam<int> {};

TEST_P(GlyphsAtTheirSize, OneTexelToAPixelOnWholePixels) {
    GlyphAtlas atlas{48.0f};
    std::string error;
    ASSERT_TRUE(atlas.load_font(kDefaultFontPath, 0, error)) << error;
    const float size = static_cast<float>(GetParam());
    const auto quads =
        atlas.layout("TORNADO 任务", {10.3f, 20.7f}, {900, 300}, size, TextAlign::Left);
    ASSERT_EQ(quads.size(), 9u);
    for (const GlyphQuad& q : quads) {
        EXPECT_FLOAT_EQ(q.max.x - q.min.x, q.uv_max.x - q.uv_min.x);
        EXPECT_FLOAT_EQ(q.max.y - q.min.y, q.uv_max.y - q.uv_min.y);
        EXPECT_FLOAT_EQ(q.min.x, std::round(q.min.x));
        EXPECT_FLOAT_EQ(q.min.y, std::round(q.min.y));
    }
    EXPECT_TRUE(atlas.has_glyph(U'任', GetParam()));
    // Taller text has taller glyphs: about the label's size for a capital.
    const GlyphQuad& t = quads[0];
    EXPECT_GT(t.max.y - t.min.y, size * 0.55f);
    EXPECT_LT(t.max.y - t.min.y, size * 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlyphsAtTheirSize, ::testing::Values(14, 24, 48, 72, 96, 160));

}  // namespace
}  // namespace engine
