// Materials, animation states and sounds come from their single file and the
// files of their folder, merged in a fixed order; a name defined twice is an
// error that names both files, and the first definition stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// Builds an engine on one fixture folder and appends the warnings logged by the time the
// constructor returns. The list is not cleared first, so callers pass an empty one.
std::unique_ptr<Engine> engine_on(const std::string& fixture, std::vector<std::string>& warnings) {
    auto config = testing_support::test_config();
    config.content_dir = testing_support::test_content_dir() + "/" + fixture;
    auto eng = std::make_unique<Engine>(config);
    for (const LogLine& l : eng->log_lines())
        if (l.warning) warnings.push_back(l.text);
    return eng;
}

TEST(SharedFiles, FolderFilesJoinTheSingleFileInSortedOrder) {
    std::vector<std::string> warnings;
    auto eng = engine_on("shared", warnings);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    std::vector<std::string> materials;
    for (const MaterialDesc& m : eng->content().materials()) materials.push_back(m.name);
    // materials.json, then materials/a_roads.json, then materials/b_trees.json.
    EXPECT_EQ(materials, (std::vector<std::string>{"Blue", "Red", "Asphalt", "Line", "Leaf"}));
    ASSERT_NE(eng->content().animation("Pop"), nullptr);
    ASSERT_NE(eng->content().animation("Walk"), nullptr);
    EXPECT_TRUE(eng->content().animation("Walk")->loop);
    EXPECT_FALSE(eng->content().animation("Wave")->loop);
    EXPECT_FALSE(eng->content().animation("Pop")->loop);
    // The cast is unchecked and relies on the test configuration giving the engine a
    // RecordingAudio, whose list shows which clips reached it and in what order.
    auto& clips = static_cast<RecordingAudio&>(eng->audio()).clips;
    EXPECT_EQ(clips, (std::vector<std::string>{"beep", "moo2"}));
    // A scene names them all, whichever file holds them.
    std::string errors;
    EXPECT_TRUE(testing_support::load_inline_scene(*eng, "uses", R"({"objects": [
        {"name": "Road", "components": [{"type": "MeshRenderer", "material": "Asphalt"}]}]})",
                                                   &errors))
        << errors;
}

TEST(SharedFiles, NameDefinedTwiceIsAnErrorNamingBothFilesAndTheFirstStays) {
    std::vector<std::string> warnings;
    auto eng = engine_on("shared_broken", warnings);
    // Content errors arrive as warnings and the engine is still built. The list is compared in
    // order: materials, animations, then sounds, with a.json before b.json. One file can report
    // several errors, as a.json does for Jog and Run.
    const std::vector<std::string> expected = {
        "content/materials/more.json:/Red: material \"Red\" is defined in content/materials.json "
        "already",
        "content/animations/a.json:/Jog/lop: unknown state key \"lop\"",
        "content/animations/a.json:/Run/loop: \"loop\" is true or false",
        "content/animations/b.json:/Walk: animation state \"Walk\" is defined in "
        "content/animations/a.json already",
        "content/sounds/x.json:/beep: sound \"beep\" is defined in content/sounds.json already",
    };
    EXPECT_EQ(warnings, expected);
    const auto& m = eng->content().materials();
    // Two entries mean that the second Red was dropped, not added beside the first.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].name, "Red");
    EXPECT_EQ(m[0].color.r, 1.0f);  // materials.json's, not the copy's
    EXPECT_EQ(m[1].name, "Green");
    EXPECT_TRUE(eng->content().animation("Walk")->loop);  // a.json's
    EXPECT_EQ(eng->content().sounds().size(), 1u);
    // The one sound left still has a sine wave as its first layer.
    EXPECT_EQ(eng->content().sounds()[0].layers[0].wave, SoundLayer::Wave::Sine);
}

}  // namespace
