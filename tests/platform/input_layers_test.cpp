// The input layers: each takes or passes each press. A layer pushed in front
// of the HUD (an editor's) takes a press before any button sees it; a press
// the HUD takes never reaches the steering, and one it passes does, for as
// long as the pointer is held.
#include "platform/input_layers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/ui/ui.h"
#include "support/one_button_scene.h"
#include "support/test_engine.h"

namespace engine {
namespace {

using testing_support::kOneButtonScene;
using testing_support::load_inline_scene;
using testing_support::make_engine;

// Takes every press inside its box, and the back key while `wants_back`.
class FrontLayer : public InputLayer {
  public:
    ScreenBox box;
    bool wants_back = false;
    int presses = 0;
    bool saw_held = false;
    void handle(InputFrame& in) override {
        saw_held = in.raw.pointer_held;
        if (in.pointer_pressed && box.contains(in.raw.pointer)) {
            ++presses;
            in.take_pointer();
        }
        if (wants_back) in.raw.back_pressed = false;
    }
};

struct PressCase {
    const char* name;
    Vec2 at;
    bool front_layer_there;  // its box is where the press lands
    bool button_runs;
    bool steering_sees_it;
};

class InputChainPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(InputChainPress, GoesToTheFirstLayerThatTakesIt) {
    const PressCase& c = GetParam();
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "layers", kOneButtonScene, &errors)) << errors;
    auto front = std::make_shared<FrontLayer>();
    front->box = c.front_layer_there ? ScreenBox{{c.at.x - 5, c.at.y - 5}, {c.at.x + 5, c.at.y + 5}}
                                     : ScreenBox{{1000, 600}, {1100, 700}};
    e->input_layers().push_front(front);
    ASSERT_EQ(e->input_layers().layers().front().get(), front.get());

    RawInput held;
    held.pointer_held = true;
    held.pointer = c.at;
    // Pressed, then held for a few frames: the gesture stays with its taker.
    for (int i = 0; i < 4; ++i) {
        e->set_raw_input(held);
        e->frame();
        EXPECT_EQ(e->input().pointer_held, c.steering_sees_it) << "frame " << i;
        EXPECT_TRUE(front->saw_held) << "the front layer sees the pointer first";
    }
    EXPECT_EQ(front->presses, c.front_layer_there ? 1 : 0);
    EXPECT_EQ(e->scene()->find("Mark") != nullptr, c.button_runs);
    if (c.steering_sees_it) {
        EXPECT_EQ(e->input().pointer, c.at);
    }

    // Let go and press elsewhere, off every layer's part: the steering has it.
    e->set_raw_input(RawInput{});
    e->frame();
    held.pointer = {640, 500};
    e->set_raw_input(held);
    e->frame();
    EXPECT_TRUE(e->input().pointer_held);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, InputChainPress,
    ::testing::Values(PressCase{"OnTheButton", {150, 130}, false, true, false},
                      PressCase{"OnTheButtonUnderAFrontLayer", {150, 130}, true, false, false},
                      PressCase{"OffTheButtons", {640, 400}, false, false, true},
                      PressCase{"OnAFrontLayerOffTheButtons", {640, 400}, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputChain, AFrontLayerTakesTheBackKeyAndARemovedOneNoLongerSeesAnything) {
    auto e = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*e, "layers", kOneButtonScene, &errors)) << errors;
    auto front = std::make_shared<FrontLayer>();
    front->wants_back = true;
    front->box = {{0, 0}, {1280, 720}};
    e->input_layers().push_front(front);
    RawInput back;
    back.back_pressed = true;
    e->set_raw_input(back);
    e->frame();
    EXPECT_FALSE(e->input().back_pressed);

    e->input_layers().remove(front.get());
    e->set_raw_input(back);
    e->frame();
    EXPECT_TRUE(e->input().back_pressed);
    RawInput press;
    press.pointer_held = true;
    press.pointer = {150, 130};
    e->set_raw_input(press);
    e->frame();
    EXPECT_EQ(front->presses, 0);
    EXPECT_NE(e->scene()->find("Mark"), nullptr) << "the HUD has the press again";
}

}  // namespace
}  // namespace engine
