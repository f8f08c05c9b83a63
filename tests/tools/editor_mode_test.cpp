// Edit mode driven headless the way the window drives it: F2, clicks, drags
// and shortcuts as raw input, one frame at a time.
#include "tools/editor/editor_mode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/components.h"
#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "tools/lint_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::RawInput;
using engine::Vec2;
using engine::Vec3;
using tools::editor::EditorMode;

// Stands in for the window: it feeds raw input frame by frame and records what the editor asks of
// its host. Tests read results from the session, which holds the edits, and from the engine's
// scene, which shows them.
class EditorModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = lint_test::fixture("editor_mode", [](nlohmann::json&) {});
        engine::EngineConfig c;
        c.content_dir = dir_.string();
        c.seed = 1;
        c.prefs_path = ":memory:";
        c.components = game_components();
        engine_ = std::make_unique<engine::Engine>(c);
        ASSERT_TRUE(engine_->load_scene_now("LEVEL1"));
        tools::editor::EditorHost host;
        // The callbacks write to the fixture's flags, so a test can see whether the editor asked
        // for a pause or a hidden HUD.
        host.set_paused = [this](bool p) { paused_ = p; };
        host.set_hud_hidden = [this](bool h) { hud_hidden_ = h; };
        editor_ = std::make_shared<EditorMode>(*engine_, host);
        // Placed at the front of the input layers, so the editor can take the pointer before the
        // steering sees it; drag() checks this on every step.
        engine_->input_layers().push_front(editor_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One turn of the loop: the engine gets the input and runs its frame, then the editor updates
    // with the same input and time step.
    void frame(RawInput raw) {
        engine_->set_raw_input(raw);
        engine_->frame(1.0 / 60);
        editor_->update(raw, 1.0 / 60);
    }
    // The letter and Ctrl last for one frame, and a frame without them follows, so repeated calls
    // count as separate presses.
    void key(char letter, bool ctrl = false) {
        RawInput r = held_;
        r.tool.letters = std::string(1, letter);
        r.tool.ctrl = ctrl;
        frame(r);
        frame(held_);
    }
    // The flag is set for a single frame. Each call toggles edit mode, so a second call leaves it.
    void press_f2() {
        RawInput r;
        r.tool.edit_pressed = true;
        frame(r);
        frame(RawInput{});
    }
    // Where the running scene's object shows on screen.
    Vec2 on_screen(const std::string& path) {
        engine::SceneObject* o = editor_->object_at(path);
        // EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used in
        // a function that returns one. The check of `o` below then guards the use of it.
        EXPECT_NE(o, nullptr) << path;
        Vec2 at{0, 0};
        if (o) {
            EXPECT_TRUE(engine::main_camera(*engine_->scene())
                            ->world_to_screen(o->position(), engine_->screen_size(), at));
        }
        return at;
    }
    // Moves, presses and releases at one spot, a frame for each, so the pointer never travels
    // while held.
    void click(Vec2 at) {
        RawInput r;
        r.pointer = at;
        frame(r);
        r.pointer_held = true;
        frame(r);
        r.pointer_held = false;
        frame(r);
    }
    void drag(Vec2 from, Vec2 to) {
        RawInput r;
        r.pointer = from;
        frame(r);
        r.pointer_held = true;
        frame(r);
        for (int i = 1; i <= 10; ++i) {
            // Each step is worked out from the start, not added to the last, so the tenth lands on
            // `to`. A drag of 120 pixels moves 12 a frame.
            r.pointer = from + (to - from) * (static_cast<float>(i) / 10.0f);
            frame(r);
            // The steering never sees the editor's pointer.
            EXPECT_FALSE(engine_->input().pointer_held);
        }
        r.pointer_held = false;
        frame(r);
    }
    // The free camera over an object, looking down at it.
    void look_at(const std::string& path) {
        engine::SceneObject* o = editor_->object_at(path);
        // A failure here returns only from this helper; the calling test carries on.
        ASSERT_NE(o, nullptr);
        editor_->camera().target = o->position();
        editor_->camera().distance = 70;
        editor_->camera().pitch = 70;
        // Runs a frame with the new camera values, so that on_screen() afterwards projects through
        // the moved view.
        frame(RawInput{});
    }

    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<EditorMode> editor_;
    RawInput held_;
    bool paused_ = false, hud_hidden_ = false;
};

TEST_F(EditorModeTest, F2PausesHidesTheHudAndPlaysOnWithTheEdits) {
    press_f2();
    ASSERT_TRUE(editor_->active()) << editor_->status();
    EXPECT_TRUE(paused_);
    EXPECT_TRUE(hud_hidden_);
    EXPECT_NE(editor_->draw_data(), nullptr);
    // Placed through the session directly, with no pointer, as this test is about entering and
    // leaving.
    ASSERT_EQ(editor_->session()->place("Barn", Vec3(40, 0, -60)), "");
    press_f2();
    EXPECT_FALSE(editor_->active());
    EXPECT_FALSE(paused_);
    EXPECT_FALSE(hud_hidden_);
    EXPECT_EQ(editor_->draw_data(), nullptr);
    ASSERT_NE(engine_->scene(), nullptr);
    EXPECT_NE(engine_->scene()->find("Barn (1)"), nullptr);
    // Entering again edits the level as it now plays, the new barn included.
    press_f2();
    ASSERT_TRUE(editor_->active());
    EXPECT_TRUE(editor_->session()->exists("Barn (1)"));
}

TEST_F(EditorModeTest, AClickSelectsAndADragMovesAlongTheGroundThenCtrlZPutsItBack) {
    press_f2();
    ASSERT_TRUE(editor_->active());
    look_at("House");
    click(on_screen("House"));
    ASSERT_EQ(editor_->session()->selected(), "House");

    const Vec3 before = editor_->session()->position("House");
    // Measured after the selecting click and with the camera still, so the press falls on the
    // house.
    const Vec2 from = on_screen("House");
    drag(from, from + Vec2(120, 0));
    const Vec3 after = editor_->session()->position("House");
    EXPECT_GT(glm::length(after - before), 5.0f) << editor_->status();
    EXPECT_NEAR(after.y, before.y, 0.5f);  // along the ground
    EXPECT_EQ(editor_->session()->selected(), "House");
    // The running level shows the house where it was dropped.
    engine::SceneObject* house = editor_->object_at("House");
    ASSERT_NE(house, nullptr);
    // The session and the running scene hold the position separately, so both are checked.
    EXPECT_NEAR(house->position().x, after.x, 1e-3f);

    // The drag moved the house over many frames, yet one undo brings back the exact starting
    // position: a whole drag is one step.
    key('z', true);
    EXPECT_EQ(editor_->session()->position("House"), before);
    key('y', true);
    EXPECT_EQ(editor_->session()->position("House"), after);

    // Q turns it a step about the vertical axis; Delete removes it.
    key('e');
    EXPECT_EQ(editor_->session()->rotation("House").y, 15.0f);
    RawInput del;
    del.tool.delete_pressed = true;
    frame(del);
    EXPECT_FALSE(editor_->session()->exists("House"));
    EXPECT_EQ(engine_->scene()->find("House"), nullptr);
}

TEST_F(EditorModeTest, ThePalettesChoiceIsPlacedWhereTheClickMeetsTheGround) {
    press_f2();
    ASSERT_TRUE(editor_->active());
    look_at("Barn");
    editor_->arm_placing("Shed");
    // look_at() centred the view on the barn, so this clicks a little to the side of it.
    click(engine_->screen_size() * 0.5f + Vec2(40, 20));
    // Placing uses up the choice; a further click would not place another shed.
    EXPECT_EQ(editor_->placing(), "");
    ASSERT_TRUE(editor_->session()->exists("Shed (4)")) << editor_->status();
    EXPECT_EQ(editor_->session()->selected(), "Shed (4)");
    EXPECT_NE(engine_->scene()->find("Shed (4)"), nullptr);
}

TEST_F(EditorModeTest, AFieldRefusedByTheLoaderShowsItsErrorAndChangesNothing) {
    press_f2();
    ASSERT_TRUE(editor_->active());
    const std::string timer = "Tornado/COUNTDOWNcontrol";
    const nlohmann::json before = editor_->session()->scene();
    // Values arrive as typed text: "soon" is refused for this field, while "95" below is accepted.
    EXPECT_NE(editor_->edit_field(timer, "Countdown", "SetTIMEtogo", "soon"), "");
    EXPECT_NE(editor_->field_error("Countdown", "SetTIMEtogo"), "");
    EXPECT_EQ(editor_->session()->scene(), before);
    EXPECT_EQ(editor_->edit_field(timer, "Countdown", "SetTIMEtogo", "95"), "");
    // An accepted value clears the error kept for that component and field.
    EXPECT_EQ(editor_->field_error("Countdown", "SetTIMEtogo"), "");

    // Ctrl+S writes the layer file, and the session then has no unsaved edits.
    key('s', true);
    EXPECT_TRUE(fs::exists(dir_ / "scenes" / "LEVEL1.edits.json")) << editor_->status();
    EXPECT_FALSE(editor_->session()->dirty());
}

}  // namespace
