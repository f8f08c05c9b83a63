// Content nested far past any level's needs, at the sizes that overflowed the
// stack or took gigabytes before: one error at the depth limit, the pointer
// only as long as the limit allows, and no crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/components.h"
#include "platform/content/content.h"
#include "platform/registry.h"

namespace {

namespace fs = std::filesystem;
const std::string kBase = std::string(TORNADO_SOURCE_DIR) + "/tests/content/malformed/base";

// Wraps a leaf in depth objects, so the text holds depth + 1 levels of objects: 1 gives L with a
// leaf inside it. Loops build it, so the helper itself needs no deep stack.
std::string nested_children(int depth) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"L\", \"children\": [";
    text += "{\"name\": \"leaf\"}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

class ContentDepth : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(content.load_base()); }
    // Declared before content, which is built from it: members are initialized in the order they
    // are declared.
    std::shared_ptr<const engine::ComponentRegistry> registry = game_components();
    engine::Content content{kBase, *registry};
};

TEST_F(ContentDepth, TwentyThousandLevelsOfChildrenGiveOneErrorAtTheLimit) {
    engine::ContentErrors errors;
    auto scene =
        content.compile_scene_text(nested_children(20000), "content/scenes/deep.json", errors);
    EXPECT_EQ(scene, nullptr);
    ASSERT_EQ(errors.lines.size(), 1u);
    // The entry in objects is level 1 and each /children/0 goes one deeper, so 64 of them name
    // level 65, the first past the limit.
    std::string pointer = "/objects/0";
    for (int i = 0; i < 64; ++i) pointer += "/children/0";
    EXPECT_EQ(errors.lines[0],
              "content/scenes/deep.json:" + pointer + ": objects nest more than 64 deep here");
}

TEST_F(ContentDepth, SixtyFourLevelsAreStillALevel) {
    engine::ContentErrors errors;
    // 63 wrappers and the leaf make exactly 64 levels.
    auto scene =
        content.compile_scene_text(nested_children(63), "content/scenes/deep.json", errors);
    EXPECT_NE(scene, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.lines.front();
}

TEST_F(ContentDepth, AValueNestedAHundredThousandDeepIsAWrongValue) {
    // The brackets balance, so this is valid JSON and the complaint must be about the position,
    // not the syntax.
    std::string value(100000, '[');
    value += std::string(100000, ']');
    engine::ContentErrors errors;
    auto scene = content.compile_scene_text(
        "{\"objects\": [{\"name\": \"A\", \"position\": " + value + "}]}",
        "content/scenes/deep.json", errors);
    EXPECT_EQ(scene, nullptr);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0].rfind(
                  "content/scenes/deep.json:/objects/0/position: a position is [x, y, z]", 0),
              0u)
        << errors.lines[0];
}

TEST(ContentNesting, AThousandTemplatesEachPlacingTheNextStopAtTheNestingLimit) {
    fs::path dir =
        fs::temp_directory_path() / ("tornado_template_chain_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(kBase, dir, fs::copy_options::recursive);
    // T0 names T1 and so on to T999, and T1000 ends the chain. Each file is well formed and there
    // is no cycle, so it is the nesting limit that has to stop T0.
    for (int i = 0; i < 1000; ++i)
        std::ofstream(dir / "templates" / ("T" + std::to_string(i) + ".json"))
            << "{\"template\": \"T" << i + 1 << "\"}";
    std::ofstream(dir / "templates" / "T1000.json") << "{\"name\": \"end\"}";
    const auto registry = game_components();
    engine::Content content(dir.string(), *registry);
    ASSERT_TRUE(content.load_base());
    engine::ContentErrors errors;
    EXPECT_EQ(content.template_def("T0", errors), nullptr);
    // Removed before the checks below, so a failed one leaves no thousand files behind.
    fs::remove_all(dir);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.lines[0].find("templates nest more than 16 deep: T0 > T1 > "),
              std::string::npos)
        << errors.lines[0];
    // Running into the limit must not be reported again for each of the thousand templates.
    EXPECT_LE(errors.lines.size(), 20u);
}

}  // namespace
