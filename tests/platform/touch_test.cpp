// Several fingers at once, as raw input: one finger steers while another
// presses a HUD button, two steering fingers take turns as the pointer, and
// a finger is only ever where it is now (slid off a control, it lets it go).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/input_layers.h"
#include "support/test_engine.h"

namespace engine {
namespace {

using testing_support::load_inline_scene;
using testing_support::make_engine;

// A button at (100, 100)-(200, 160) that shows "Mark" when pressed.
const char* kScene = R"({"objects": [
  {"name": "Mark", "active": false},
  {"name": "Cam", "components": [{"type": "Camera", "main": true}]},
  {"name": "Canvas", "components": [{"type": "ScreenRect", "stretch": true}], "children": [
    {"name": "A", "components": [
      {"type": "ScreenRect", "anchor": [0, 0, 0], "pivot": [0, 0, 0], "offset": [100, 100, 0], "size": [100, 60, 0]},
      {"type": "Button", "onClick": {"target": "Canvas/A", "component": "PanelSwitch", "operation": "Press"}},
      {"type": "PanelSwitch", "Show": ["Mark"]}]}]}]})";

RawInput fingers(std::vector<TouchPoint> touches) {
    RawInput raw;
    raw.pointer_held = !touches.empty();
    if (!touches.empty()) raw.pointer = touches.back().at;
    raw.touches = std::move(touches);
    return raw;
}

// Where the game's pointer is over `frames` frames of the same fingers.
std::set<std::pair<float, float>> pointers_seen(Engine& e, const RawInput& raw, int frames) {
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < frames; ++i) {
        e.set_raw_input(raw);
        e.frame();
        if (e.input().pointer_held) seen.insert({e.input().pointer.x, e.input().pointer.y});
    }
    return seen;
}

using Seen = std::set<std::pair<float, float>>;

TEST(Touch, OneFingerSteersWhileAnotherPressesAButton) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "touch", kScene, &errors)) << errors;
    const TouchPoint left{7, {300, 600}};  // on the left arrow, say: off the HUD
    EXPECT_EQ(pointers_seen(*e, fingers({left}), 3), (Seen{{300, 600}}));

    // A second finger on the button: the button runs, and the steering keeps
    // the first finger, on that frame and after.
    const TouchPoint on_button{9, {150, 130}};
    e->set_raw_input(fingers({left, on_button}));
    e->frame();
    EXPECT_NE(e->scene()->find("Mark"), nullptr) << "the button ran";
    ASSERT_TRUE(e->input().pointer_held);
    EXPECT_EQ(e->input().pointer, left.at);
    EXPECT_EQ(pointers_seen(*e, fingers({left, on_button}), 4), (Seen{{300, 600}}));
    EXPECT_FALSE(e->input().pointer_down) << "the steering finger was never let go";

    // The button's finger slides onto the game: still the button's, never steering.
    const TouchPoint slid{9, {900, 600}};
    EXPECT_EQ(pointers_seen(*e, fingers({left, slid}), 4), (Seen{{300, 600}}));

    // The steering finger slides off its control: the pointer is where it is now.
    const TouchPoint off{7, {500, 400}};
    EXPECT_EQ(pointers_seen(*e, fingers({off, slid}), 3), (Seen{{500, 400}}));

    // Both lifted: nothing held; a new touch on the button presses it again.
    EXPECT_TRUE(pointers_seen(*e, fingers({}), 1).empty());
    e->scene()->find("Mark")->set_active(false);
    e->set_raw_input(fingers({{11, {150, 130}}}));
    e->frame();
    EXPECT_NE(e->scene()->find("Mark"), nullptr);
    EXPECT_FALSE(e->input().pointer_held) << "a press the HUD took never steers";
}

TEST(Touch, TwoSteeringFingersTakeTurnsAndTheOneLeftKeepsIt) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "touch", kScene, &errors)) << errors;
    const TouchPoint left{1, {300, 600}}, forward{2, {1100, 500}};
    e->set_raw_input(fingers({left}));
    e->frame();
    // The second finger is the pointer of the frame it touches, then they alternate.
    e->set_raw_input(fingers({left, forward}));
    e->frame();
    EXPECT_EQ(e->input().pointer, forward.at);
    EXPECT_EQ(pointers_seen(*e, fingers({left, forward}), 4), (Seen{{300, 600}, {1100, 500}}));
    EXPECT_EQ(e->scene()->find("Mark"), nullptr) << "no button under either";
    // The first lifted: the other has every frame.
    EXPECT_EQ(pointers_seen(*e, fingers({forward}), 3), (Seen{{1100, 500}}));
}

}  // namespace
}  // namespace engine
