// The gamepad's focused HUD button: it starts on the first button in reading
// order, moves to the nearest button the way the D-pad points, steps with the
// shoulder buttons, jumps into a panel that opens and never onto a button the
// panel hides; the south button presses it. In a level the D-pad steers and
// leaves the focus be.
#include "platform/ui/hud_focus.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace engine {
namespace {

using testing_support::load_inline_scene;
using testing_support::make_engine;

// Three buttons A B / C, each showing its own marker when pressed, and a
// panel (shown by C) over A and B with a button P of its own.
const char* kButtons = R"({"objects": [
  {"name": "Marks", "children": [
    {"name": "A", "active": false}, {"name": "B", "active": false}, {"name": "C", "active": false},
    {"name": "P", "active": false}]},
  %STEERING%
  {"name": "Canvas", "components": [{"type": "ScreenRect", "stretch": true}], "children": [
    {"name": "A", "components": [
      {"type": "ScreenRect", "anchor": [0, 0, 0], "pivot": [0, 0, 0], "offset": [100, 100, 0], "size": [100, 60, 0]},
      {"type": "Button", "onClick": {"target": "Canvas/A", "component": "PanelSwitch", "operation": "Press"}},
      {"type": "PanelSwitch", "Show": ["Marks/A"]}]},
    {"name": "B", "components": [
      {"type": "ScreenRect", "anchor": [0, 0, 0], "pivot": [0, 0, 0], "offset": [300, 110, 0], "size": [100, 60, 0]},
      {"type": "Button", "onClick": {"target": "Canvas/B", "component": "PanelSwitch", "operation": "Press"}},
      {"type": "PanelSwitch", "Show": ["Marks/B"]}]},
    {"name": "C", "components": [
      {"type": "ScreenRect", "anchor": [0, 0, 0], "pivot": [0, 0, 0], "offset": [100, 300, 0], "size": [100, 60, 0]},
      {"type": "Button", "onClick": {"target": "Canvas/C", "component": "PanelSwitch", "operation": "Press"}},
      {"type": "PanelSwitch", "Show": ["Marks/C", "Canvas/Panel"]}]},
    {"name": "Locked", "components": [
      {"type": "ScreenRect", "anchor": [0, 0, 0], "pivot": [0, 0, 0], "offset": [500, 100, 0], "size": [100, 60, 0]},
      {"type": "Button", "enabled": false,
       "onClick": {"target": "Canvas/A", "component": "PanelSwitch", "operation": "Press"}}]},
    {"name": "Panel", "active": false, "components": [
      {"type": "ScreenRect", "anchor": [0, 0, 0], "pivot": [0, 0, 0], "offset": [50, 50, 0], "size": [400, 160, 0]},
      {"type": "Image", "color": [0.1, 0.1, 0.2, 1]}], "children": [
      {"name": "P", "components": [
        {"type": "ScreenRect", "anchor": [0, 0, 0], "pivot": [0, 0, 0], "offset": [300, 100, 0], "size": [80, 40, 0]},
        {"type": "Button", "onClick": {"target": "Canvas/Panel/P", "component": "PanelSwitch", "operation": "Press"}},
        {"type": "PanelSwitch", "Show": ["Marks/P"]}]}]}]}]})";

std::string scene_json(bool steering) {
    std::string s = kButtons;
    const std::string controls =
        steering ? R"({"name": "Cam", "components": [{"type": "Camera", "main": true}]},
                      {"name": "Turn", "tag": "RIGHT", "position": [1, 0, 5]},)"
                 : "";
    s.replace(s.find("%STEERING%"), 10, controls);
    return s;
}

class HudFocusTest : public ::testing::Test {
  protected:
    void load(bool steering = false) {
        e = make_engine();
        std::string errors;
        ASSERT_TRUE(load_inline_scene(*e, "focus", scene_json(steering), &errors)) << errors;
        e->frame();
    }
    std::string focused() {
        SceneObject* o = e->scene()->system<HudFocus>().focused(e->screen_size());
        return o ? o->name() : "";
    }
    void pad(FocusMove m, bool press = false) {
        RawInput raw;
        raw.focus_move = m;
        raw.press_focused = press;
        e->set_raw_input(raw);
        e->frame();
    }
    bool marked(const char* name) {
        for (SceneObject* o : e->scene()->all_objects())
            if (o->name() == name && o->parent() && o->parent()->name() == "Marks")
                return o->active_self();
        return false;
    }
    std::unique_ptr<Engine> e;
};

TEST_F(HudFocusTest, MovesTheWayTheDpadPointsAndStepsWithTheShoulders) {
    load();
    EXPECT_EQ(focused(), "A");  // reading order: A B (one row), then C
    struct Step {
        FocusMove move;
        const char* to;
    };
    const Step steps[] = {
        {FocusMove::Right, "B"}, {FocusMove::Right, "B"},     // the locked one is skipped
        {FocusMove::Down, "C"},  {FocusMove::Left, "C"},      // nothing that way
        {FocusMove::Up, "A"},    {FocusMove::Previous, "C"},  // wraps round
        {FocusMove::Next, "A"},  {FocusMove::Next, "B"}};
    for (const Step& s : steps) {
        pad(s.move);
        EXPECT_EQ(focused(), s.to) << "after " << focus_move_name(s.move);
    }
    pad(FocusMove::None, true);
    EXPECT_TRUE(marked("B"));
    EXPECT_FALSE(marked("A"));
}

TEST_F(HudFocusTest, APanelThatOpensTakesTheFocusAndHidesWhatIsUnderIt) {
    load();
    pad(FocusMove::Down);
    ASSERT_EQ(focused(), "C");
    pad(FocusMove::None, true);  // C opens the panel over A and B
    EXPECT_TRUE(marked("C"));
    EXPECT_EQ(focused(), "P");
    pad(FocusMove::Up);  // A and B, above it, are under the panel
    EXPECT_EQ(focused(), "P");
    pad(FocusMove::Next);
    EXPECT_EQ(focused(), "C");
    pad(FocusMove::Next);
    EXPECT_EQ(focused(), "P");
    pad(FocusMove::None, true);
    EXPECT_TRUE(marked("P"));
    EXPECT_FALSE(marked("A"));
}

TEST_F(HudFocusTest, WithSteeringControlsOnScreenTheDpadLeavesTheFocusBe) {
    load(true);
    ASSERT_EQ(focused(), "A");
    pad(FocusMove::Right);
    EXPECT_EQ(focused(), "A");
    pad(FocusMove::Next);
    EXPECT_EQ(focused(), "B");
}

TEST_F(HudFocusTest, TheFrameRoundTheFocusShowsOnceAGamepadHasMovedIt) {
    load();
    RenderFrame f;
    build_render_frame(*e->scene(), f, 1.0f);
    const std::size_t quads = f.hud_quads.size();
    pad(FocusMove::Right);
    build_render_frame(*e->scene(), f, 1.0f);
    ASSERT_EQ(f.hud_quads.size(), quads + 4);
    // Round B (300..400 x 110..170), on top of the rest.
    EXPECT_LT(f.hud_quads[quads + 2].min.x, 300.0f);
    EXPECT_GT(f.hud_quads[quads + 1].max.y, 170.0f);
    for (std::size_t i = 0; i < quads; ++i) EXPECT_LT(f.hud_quads[i].sort, f.hud_quads.back().sort);
}

}  // namespace
}  // namespace engine
