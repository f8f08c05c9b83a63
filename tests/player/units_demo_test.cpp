// The jet and the walker as the templates build them, in the demo scene: the
// side view flies the jet through its own controls while the other views
// steer the tornado, the walker strides with the tornado's controls, and the
// jet's loss leaves a wreck and brings the top view back for good.
#include <gtest/gtest.h>

#include <string>

#include "effects/fanrotate.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui.h"
#include "player/heathbar.h"
#include "player/robo_control.h"
#include "player/user_control.h"
#include "player/user_control2.h"
#include "support/test_engine.h"
#include "units_support.h"

using namespace engine;

namespace {

class UnitsDemo : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> eng = testing_support::make_engine();

    void SetUp() override {
        ASSERT_TRUE(eng->load_scene_now("demo_units"));
        eng->frame();
        eng->frame();
    }
    SceneObject* named(const std::string& name) { return units_test::named(*eng, name); }
    SceneObject& jet() { return *eng->scene()->find("Jet"); }
    UserControl2& jet_steering() { return *jet().get_component<UserControl2>(); }
    UserControl& tornado_steering() {
        return *eng->scene()->find("Tornado")->get_component<UserControl>();
    }
    void press(const std::string& button) { units_test::press_button(*eng, button); }
    void hold_forward_key(double seconds) {
        RawInput in;
        in.keys.forward = true;
        eng->set_raw_input(in);
        eng->run_for(seconds);
        eng->set_raw_input(RawInput{});
    }
};

TEST_F(UnitsDemo, TheSideViewFliesTheJetThroughItsOwnControls) {
    press("SideViewButton");
    EXPECT_EQ(main_camera(*eng->scene())->object().name(), "JetCam");
    const Vec3 start = jet().position();
    hold_forward_key(1.0);
    ASSERT_TRUE(jet_steering().hit);
    EXPECT_EQ(jet_steering().hit->object->parent()->name(), "JetCam");
    EXPECT_LT(jet_steering().Speed, 0.0f);
    EXPECT_FLOAT_EQ(tornado_steering().Speed, 0.0f)
        << "the tornado's steering sees none of the jet's controls";
    EXPECT_GT(glm::dot(jet().position() - start, jet().forward()), 2.0f);
    EXPECT_NEAR(jet().position().y, start.y, 1e-3f) << "it holds its height";
}

TEST_F(UnitsDemo, TheTopViewSteersTheTornadoAndTheWalkerButNotTheJet) {
    hold_forward_key(1.0);
    EXPECT_LT(tornado_steering().Speed, 0.0f);
    EXPECT_LT(eng->scene()->find("Walker")->get_component<RoboControl>()->Speed, 0.0f);
    EXPECT_FALSE(jet_steering().hit);
    EXPECT_FLOAT_EQ(jet_steering().Speed, 0.0f);
}

TEST_F(UnitsDemo, LosingTheJetLeavesAWreckAndTheTopViewForGood) {
    press("SideViewButton");
    Heathbar::curHealth = 0;
    const std::size_t loads = eng->scene_loads().size();
    ASSERT_TRUE(eng->run_until([&] { return named("JetWreck") != nullptr; }, 9.0));
    EXPECT_EQ(main_camera(*eng->scene())->object().name(), "Main Camera");
    EXPECT_FALSE(named("JetCam")->active_self());
    EXPECT_FALSE(named("JetHUD")->active_self());
    EXPECT_FALSE(named("ViewButtons")->active_self());
    EXPECT_TRUE(jet().get_component<Fanrotate>()->enabled());
    // It goes down in a spin and is cleared; so is its wreck.
    const float height = jet().position().y;
    eng->run_for(2);
    EXPECT_LT(jet().position().y, height - 5);
    eng->run_for(25);
    EXPECT_EQ(named("Jet"), nullptr);
    EXPECT_EQ(named("JetWreck"), nullptr);
    EXPECT_EQ(eng->scene_loads().size(), loads) << "the level goes on";
}

}  // namespace
