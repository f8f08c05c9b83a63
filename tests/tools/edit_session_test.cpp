// The level editor's model, headless: picking, moving, undo and redo, placing
// templates, field edits checked by the loader, saving the edits layer and
// loading it back, and the scene rules run on the edited scene.
#include "tools/editor/edit_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/components.h"
#include "game/state_hash.h"
#include "platform/content/edits_layer.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "tools/editor/picking.h"
#include "tools/lint.h"
#include "tools/lint_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using json = nlohmann::json;
using tools::editor::EditSession;

// Gives the same settings for a folder each time, so two engines built on it can differ only
// through what lies on disk and what was done to them. The fixed seed lets the save test compare
// state hashes, and the in-memory preferences keep stored progress out of the result.
engine::EngineConfig config_for(const fs::path& dir) {
    engine::EngineConfig c;
    c.content_dir = dir.string();
    c.seed = 1;
    c.prefs_path = ":memory:";
    c.components = game_components();
    return c;
}

// Gives each test its own content folder and an engine on it. Tests that write a layer file by
// hand build a further Engine or Content afterwards, so the layer is read from the folder as it
// then stands.
class EditSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callback receives the fixture's JSON to alter; an empty one leaves it as it comes.
        dir_ = lint_test::fixture("editor", [](json&) {});
        engine_ = std::make_unique<engine::Engine>(config_for(dir_));
    }
    // Deletes the folder together with any layer the test saved, so no edits carry over. engine_
    // still exists here; it goes later, with the fixture object.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(EditSessionTest, MovesAnObjectAndUndoesAndRedoesIt) {
    EditSession s(engine_->content(), "LEVEL1");
    ASSERT_TRUE(s.ok()) << s.problem();
    ASSERT_TRUE(s.exists("House (2)"));
    const Vec3 was = s.position("House (2)");
    // Editing calls return an error text, and the empty string means the edit was accepted.
    EXPECT_EQ(s.move("House (2)", was + Vec3(10, 0, -5)), "");
    EXPECT_EQ(s.position("House (2)"), was + Vec3(10, 0, -5));
    EXPECT_EQ(s.selected(), "House (2)");
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.position("House (2)"), was);
    // One move is one undo step, so a single undo empties the history.
    EXPECT_FALSE(s.can_undo());
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(s.position("House (2)"), was + Vec3(10, 0, -5));
    // A new edit after an undo drops the redo step.
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.rotate("House (2)", Vec3(0, 45, 0)), "");
    EXPECT_FALSE(s.can_redo());
    EXPECT_EQ(s.position("House (2)"), was);
    EXPECT_EQ(s.rotation("House (2)"), Vec3(0, 45, 0));
}

TEST_F(EditSessionTest, FieldEditsPassTheLoadersChecksOrChangeNothing) {
    EditSession s(engine_->content(), "LEVEL1");
    ASSERT_TRUE(s.ok()) << s.problem();
    const std::string timer = "Tornado/COUNTDOWNcontrol";
    ASSERT_TRUE(s.exists(timer));
    EXPECT_EQ(s.set_field(timer, "Countdown", "SetTIMEtogo", 90), "");
    // Without this flag the loop would pass even if no row carried the field's name.
    bool seen = false;
    for (const auto& row : s.fields(timer, "Countdown"))
        if (row.name == "SetTIMEtogo") {
            EXPECT_EQ(row.value, json(90));
            seen = true;
        }
    EXPECT_TRUE(seen);

    // A full copy of the scene, taken after the accepted edit, so it already holds 90. Every
    // refused edit below must leave the scene equal to it.
    const json before = s.scene();
    struct Case {
        const char* component;
        const char* field;
        json value;
        const char* says;
    };
    // In order: a value of the wrong type, a field the component lacks, a type that is not
    // registered, and a registered type that this object does not carry. The last two need
    // different messages, as only the first of them is a misspelt type.
    const Case cases[] = {
        {"Countdown", "SetTIMEtogo", "soon", "SetTIMEtogo"},
        {"Countdown", "NoSuchField", 1, "has no field \"NoSuchField\""},
        {"NoSuchType", "x", 1, "no component type \"NoSuchType\""},
        {"Walldestroy", "Sparks", true, "has no component \"Walldestroy\""},
    };
    for (const Case& c : cases) {
        const std::string error = s.set_field(timer, c.component, c.field, c.value);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.field << ": " << error;
        // Compared after each case, so a half-applied edit is reported against the case that
        // caused it.
        EXPECT_EQ(s.scene(), before) << c.field;
    }
}

TEST_F(EditSessionTest, PlacesDuplicatesAndRemovesObjects) {
    EditSession s(engine_->content(), "LEVEL1");
    ASSERT_TRUE(s.ok()) << s.problem();
    // The search text is lower case, while the summary expected of the first hit says "Barn".
    auto palette = s.palette("barn");
    ASSERT_FALSE(palette.empty());
    EXPECT_NE(palette[0].summary.find("Barn"), std::string::npos);

    std::string placed;
    EXPECT_EQ(s.place("Barn", Vec3(20, 0, 30), &placed), "");
    EXPECT_EQ(placed, "Barn (1)");  // LEVEL1 has a "Barn" already
    EXPECT_EQ(s.position(placed), Vec3(20, 0, 30));
    EXPECT_EQ(s.selected(), placed);
    EXPECT_NE(s.place("NoSuchTemplate", Vec3(0)).find("NoSuchTemplate"), std::string::npos);

    std::string copy;
    EXPECT_EQ(s.duplicate("House (2)", &copy), "");
    // The number does not simply follow the source's: copying (2) cannot give (3), which the scene
    // already has, and the copy becomes (5).
    EXPECT_EQ(copy, "House (5)");
    EXPECT_TRUE(s.exists(copy));

    EXPECT_EQ(s.remove("Pine (3)"), "");
    EXPECT_FALSE(s.exists("Pine (3)"));
    const json layer = s.layer();
    // An object of the scene itself is removed by a mark under its path. The doubled braces make
    // nlohmann::json build the object {"removed": true} from one key and value pair.
    EXPECT_EQ(layer["objects"]["Pine (3)"], json({{"removed", true}}));
    // Two new objects, the placed barn and the duplicated house, listed in the order they were
    // made.
    ASSERT_EQ(layer["added"].size(), 2u);
    EXPECT_EQ(layer["added"][0]["name"], "Barn (1)");
}

TEST_F(EditSessionTest, ClickPicksTheNearestThenCyclesThroughWhatLiesBeneath) {
    EditSession s(engine_->content(), "LEVEL1");
    ASSERT_TRUE(s.ok()) << s.problem();
    const std::vector<std::string> under = {"House", "Ground"};
    // Nothing is selected yet, so the first name in the list, the nearest object, is taken.
    s.click(under);
    EXPECT_EQ(s.selected(), "House");
    // The same list again, with "House" selected, moves on to the name after it; the third click
    // passes the end and wraps round to "House".
    s.click(under);
    EXPECT_EQ(s.selected(), "Ground");
    s.click(under);
    EXPECT_EQ(s.selected(), "House");
    // The current selection is not in this list, so picking starts again at its front.
    s.click({"Barn"});
    EXPECT_EQ(s.selected(), "Barn");
    // A click on nothing clears the selection.
    s.click({});
    EXPECT_EQ(s.selected(), "");
    // The pointer leads to a component, and the answer is the path of the object that owns it:
    // first object, its first child.
    EXPECT_EQ(s.path_at_pointer("/objects/0/children/0/components/0"), "Tornado/COUNTDOWNcontrol");
    EXPECT_FALSE(s.objects("countdown").empty());
}

TEST_F(EditSessionTest, SavedLayerLoadsToTheSameSceneAsTheLiveEdits) {
    EditSession s(engine_->content(), "LEVEL1");
    ASSERT_TRUE(s.ok()) << s.problem();
    // One edit of each kind follows: a move, a new object, a removal and a field. The hash
    // comparison thus covers the layer's "objects" and "added" parts alike.
    ASSERT_EQ(s.move("House (2)", s.position("House (2)") + Vec3(0, 0, 12)), "");
    ASSERT_EQ(s.place("Barn", Vec3(-30, 0, -100)), "");
    ASSERT_EQ(s.remove("Pine (3)"), "");
    ASSERT_EQ(s.set_field("Tornado/COUNTDOWNcontrol", "Countdown", "SetTIMEtogo", 100), "");

    // Plays the edited scene straight from the session, before anything is written to disk.
    engine_->load_scene_def(s.compiled());
    // Running before hashing compares how the scene behaves as well as how it starts. The fresh
    // engine must run for the same 3 s, or the hashes could not match.
    engine_->run_for(3.0);
    const std::uint64_t live = state_hash(*engine_);

    ASSERT_EQ(s.save(), "");
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(fs::exists(dir_ / "scenes" / "LEVEL1.edits.json"));

    // A fresh game on the same content loads the scene with its edits.
    engine::Engine fresh(config_for(dir_));
    ASSERT_TRUE(fresh.load_scene_now("LEVEL1"));
    ASSERT_NE(fresh.scene(), nullptr);
    fresh.run_for(3.0);
    EXPECT_EQ(state_hash(fresh), live);
    // The layer is no scene of its own.
    for (const std::string& name : fresh.content().scene_names())
        EXPECT_EQ(name.find('.'), name.npos);

    // Every edit undone and saved again leaves no layer behind.
    while (s.undo()) {
    }
    // All four edits are undone by now. Saving then removes the file written above instead of
    // leaving an empty layer.
    ASSERT_EQ(s.save(), "");
    EXPECT_FALSE(fs::exists(dir_ / "scenes" / "LEVEL1.edits.json"));
}

TEST_F(EditSessionTest, AnEditWhoseObjectIsGoneIsOneWarningNamingIt) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // engine below reads it. One of its edits names a missing object and the other a present one.
    std::ofstream(dir_ / "scenes" / "LEVEL1.edits.json") << R"j({"scene": "LEVEL1",
        "objects": {"Barn (9)": {"position": [1, 0, 1]}, "House (2)": {"position": [5, 0, 5]}},
        "added": []})j";
    engine::Engine e(config_for(dir_));
    std::vector<std::string> warnings;
    // Set before the scene is loaded, because the warning is raised during loading.
    e.on_log = [&](const engine::LogLine& l) {
        if (l.warning) warnings.push_back(l.text);
    };
    ASSERT_TRUE(e.load_scene_now("LEVEL1"));
    ASSERT_NE(e.scene(), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "content/scenes/LEVEL1.edits.json:/objects/Barn (9): no object \"Barn (9)\" in the "
              "scene \"LEVEL1\" any more; its edits are skipped");
    EditSession s(e.content(), "LEVEL1");
    ASSERT_TRUE(s.ok()) << s.problem();
    // The stale edit is skipped alone; the valid one in the same layer still applies.
    EXPECT_EQ(s.position("House (2)"), Vec3(5, 0, 5));
}

TEST_F(EditSessionTest, AMalformedLayerIsAnErrorNamingTheFileAndPlace) {
    struct Case {
        const char* layer;
        const char* error;
    };
    // From the outside in: a list where a map belongs, a position with two numbers, an unknown
    // edit name and an unknown component field. For the last, only the field's name is required in
    // the message.
    const Case cases[] = {
        {R"({"objects": []})",
         "content/scenes/LEVEL1.edits.json:/objects: \"objects\" maps object paths to their edits"},
        {R"({"objects": {"House": {"position": [1, 2]}}})",
         "content/scenes/LEVEL1.edits.json:/objects/House/position: a position is [x, y, z]"},
        {R"({"objects": {"House": {"colour": 1}}})",
         "content/scenes/LEVEL1.edits.json:/objects/House/colour: unknown edit; an object's edits "
         "are position, rotation, scale, active, fields and removed"},
        {R"({"objects": {"House": {"fields": {"Walldestroy": {"NoSuch": 1}}}}})", "\"NoSuch\""},
    };
    for (const Case& c : cases) {
        // Opening the stream truncates the file, so each case replaces the layer of the case
        // before.
        std::ofstream(dir_ / "scenes" / "LEVEL1.edits.json") << c.layer;
        const auto registry = game_components();
        // Built anew for each case, so it reads that case's layer. The registry is declared first
        // and therefore destroyed after it.
        engine::Content content(dir_.string(), *registry);
        ASSERT_TRUE(content.load_base());
        engine::ContentErrors errors;
        // A malformed layer refuses the whole scene, unlike an edit whose object is gone, which
        // only warns.
        EXPECT_EQ(content.scene("LEVEL1", errors), nullptr) << c.layer;
        std::string all;
        for (const auto& l : errors.lines) all += l + "\n";
        EXPECT_NE(all.find(c.error), std::string::npos) << c.layer << "\n" << all;
    }
}

TEST_F(EditSessionTest, LintProblemsAppearAndClearAsTheSceneChanges) {
    EditSession s(engine_->content(), "LEVEL1");
    ASSERT_TRUE(s.ok()) << s.problem();
    // The baseline: without it, the problems found below could not be put down to the removals.
    EXPECT_TRUE(s.lint().empty());
    // Fewer houses than the level's goal asks for.
    for (const char* h : {"House", "House (1)", "House (2)", "House (3)"})
        ASSERT_EQ(s.remove(h), "") << h;
    const auto problems = s.lint();
    ASSERT_FALSE(problems.empty());
    // Takes back the four removals one by one; lint must then follow the scene back to no
    // problems.
    while (s.undo()) {
    }
    EXPECT_TRUE(s.lint().empty());
}

}  // namespace

namespace {

TEST_F(EditSessionTest, APickFindsTheDrawnObjectUnderThePointerAndTheGroundBeneath) {
    ASSERT_TRUE(engine_->load_scene_now("LEVEL1"));
    EditSession s(engine_->content(), "LEVEL1");
    ASSERT_TRUE(s.ok()) << s.problem();
    engine::SceneObject* house = engine_->scene()->find("House");
    ASSERT_NE(house, nullptr);
    // A start 60 units over the house with a ray straight down meets the house first and the
    // ground after it.
    const Vec3 above = house->position() + Vec3(0, 60, 0);
    const auto under = tools::editor::objects_under(*engine_->scene(), s, above, Vec3(0, -1, 0));
    ASSERT_GE(under.size(), 2u);
    EXPECT_EQ(under.front(), "House");  // a part of the copy picks the copy
    EXPECT_NE(std::find(under.begin(), under.end(), "Ground/Surface"), under.end());
    // Beside the house, only what lies on the ground.
    const auto beside =
        tools::editor::objects_under(*engine_->scene(), s, above + Vec3(0, 0, 500), Vec3(0, -1, 0));
    EXPECT_EQ(std::find(beside.begin(), beside.end(), "House"), beside.end());

    // A slanted ray lands away from the house's own x and z, so the height is checked at the point
    // hit, not beneath the start.
    const auto ground =
        tools::editor::ground_point(*engine_->scene(), above, glm::normalize(Vec3(0.3f, -1, 0.2f)));
    ASSERT_TRUE(ground.has_value());
    EXPECT_NEAR(ground->y, tools::editor::ground_height(*engine_->scene(), ground->x, ground->z),
                0.05f);
}

TEST(OrbitCamera, LooksAtItsTargetFromItsDistanceAndKeepsItsPitchInRange) {
    tools::editor::OrbitCamera c;
    c.target = Vec3(10, 0, -20);
    // The turn of 100 is large enough to reach the upper pitch limit, and the -200 below to reach
    // the lower one.
    c.orbit(30, 100);
    EXPECT_EQ(c.pitch, 89.0f);
    c.orbit(0, -200);
    EXPECT_EQ(c.pitch, 5.0f);
    EXPECT_NEAR(glm::length(c.eye() - c.target), c.distance, 1e-3f);
    const Vec3 forward = c.rotation() * engine::kForward;
    // Both vectors have unit length, so a dot product of 1 means the camera faces its target
    // exactly.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(c.target - c.eye())), 1.0f, 1e-4f);
    const float d = c.distance;
    c.zoom(1);
    EXPECT_LT(c.distance, d);
    const Vec3 t = c.target;
    // Panning sideways shifts the target but keeps its height.
    c.pan(1, 0);
    EXPECT_NEAR(c.target.y, t.y, 1e-6f);
    EXPECT_GT(glm::length(c.target - t), 0.0f);
}

}  // namespace

namespace {

TEST(Overlay, AnOverlaysSceneReplacesTheShippedOneAndSaysSo) {
    const fs::path dir =
        fs::temp_directory_path() / ("tornado_overlay_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "LEVEL1.json") << R"({"objects": [{"name": "Only"}]})";
    engine::EngineConfig c;
    // The shipped content is the base, and the temporary folder lies over it with a LEVEL1 of a
    // single object.
    c.content_dir = lint_test::kContent;
    c.overlay_dirs = {dir.string()};
    c.prefs_path = ":memory:";
    c.components = game_components();
    engine::Engine e(c);
    std::vector<std::string> lines;
    e.on_log = [&](const engine::LogLine& l) { lines.push_back(l.text); };
    ASSERT_TRUE(e.load_scene_now("LEVEL1"));
    EXPECT_NE(e.scene()->find("Only"), nullptr);
    // The overlay's scene is not merged: an object of the shipped LEVEL1 is absent.
    EXPECT_EQ(e.scene()->find("Tornado"), nullptr);
    const std::string said =
        (dir / "scenes" / "LEVEL1.json").string() + " replaces content/scenes/LEVEL1.json";
    // The exact line must appear once, neither missing nor repeated.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), said), 1) << said;

    // Lint checks the overlay's scenes with the content's: this LEVEL1 lacks
    // what a level needs.
    const auto problems = tools::lint_content(lint_test::kContent, {dir.string()});
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
        return p.find((dir / "scenes" / "LEVEL1.json").string()) != std::string::npos;
    })) << lint_test::joined(problems);
    const auto missing = tools::lint_content(lint_test::kContent, {"/no/such/folder"});
    // A missing overlay folder yields this one message and no other problems.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], "/no/such/folder: no overlay folder there");
    fs::remove_all(dir);
}

}  // namespace
