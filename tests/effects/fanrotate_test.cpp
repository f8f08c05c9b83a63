// Spin and drift: rotors that spin up while the tornado's volumes touch them
// and run down after, the other modes' per-step rates, and the camera-turn
// buttons.
#include "effects/fanrotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/physics_components.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::load_inline_scene;
using testing_support::make_engine;

namespace {

class FanrotateTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> eng = make_engine();
    void load(const std::string& objects) {
        std::string errors;
        ASSERT_TRUE(
            load_inline_scene(*eng, "test_fan_inline", "{\"objects\": [" + objects + "]}", &errors))
            << errors;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            const std::uint64_t before = eng->clock().steps;
            while (eng->clock().steps == before) eng->frame();
        }
    }
    SceneObject& obj(const std::string& name) { return *eng->scene()->find(name); }
    template <class T>
    T& comp(const std::string& name) {
        return *obj(name).get_component<T>();
    }
};

// A rotor with a solid collider, and the tornado's volume: a kinematic body
// carrying a trigger, tagged as the level content tags it.
std::string rotor_scene(const std::string& volume_tag, const std::string& rotor_fields) {
    return R"({"name": "Rotor", "position": [0, 10, 0],
               "components": [{"type": "BoxCollider", "size": [1, 6, 0.3]},
                              {"type": "Fanrotate", "Windturbine": true)" +
           rotor_fields + R"(}]},
              {"name": "Volume", "tag": ")" +
           volume_tag + R"(", "position": [0, 10, 2],
               "components": [{"type": "RigidBody", "is_kinematic": true},
                              {"type": "SphereCollider", "radius": 3, "is_trigger": true}]})";
}

TEST_F(FanrotateTest, RotorSpinsUpWhileTheVolumeStaysAndRunsDownAfter) {
    load(rotor_scene("SkySpecialforces", ""));
    Fanrotate& fan = comp<Fanrotate>("Rotor");
    step();  // the contact begins: no gain yet
    EXPECT_FLOAT_EQ(fan.turnspeedplus, 0.0f);
    step(50);  // 50 persisting steps at 0.2 each
    EXPECT_NEAR(fan.turnspeedplus, 10.0f, 1e-3f);
    EXPECT_FALSE(fan.Slow);
    // The rotor turned about its own back axis: its up leans sideways.
    EXPECT_GT(std::abs(obj("Rotor").up().x), 0.01f);
    EXPECT_NEAR(obj("Rotor").up().z, 0.0f, 1e-4f);

    obj("Volume").set_position({0, 10, 50});  // the tornado moves on
    step();
    EXPECT_TRUE(fan.Slow);
    step(10);  // 0.1 a step off
    EXPECT_NEAR(fan.turnspeedplus, 9.0f, 1e-3f);
    step(90);  // past zero: Slow clears and the small remainder stays
    EXPECT_FALSE(fan.Slow);
    EXPECT_LT(fan.turnspeedplus, 0.0f);
    EXPECT_GT(fan.turnspeedplus, -0.1f);
    const float remainder = fan.turnspeedplus;
    step(20);
    EXPECT_FLOAT_EQ(fan.turnspeedplus, remainder);

    obj("Volume").set_position({0, 10, 2});  // back again: the remainder is reset to 0
    step(2);
    EXPECT_NEAR(fan.turnspeedplus, 0.2f, 1e-4f);
}

TEST_F(FanrotateTest, ContactResumingWhileRunningDownGainsANetTenthAStep) {
    load(rotor_scene("SkySpecialforces", R"(, "Slow": true, "turnspeedplus": 50)"));
    Fanrotate& fan = comp<Fanrotate>("Rotor");
    step();  // begin step: only the run-down
    EXPECT_NEAR(fan.turnspeedplus, 49.9f, 1e-3f);
    step(10);
    EXPECT_NEAR(fan.turnspeedplus, 50.9f, 1e-3f);
}

TEST_F(FanrotateTest, CapsApplyBeforeTheStepsGain) {
    load(rotor_scene("SkySpecialforces", R"(, "turnspeedplus": 95)"));
    Fanrotate& fan = comp<Fanrotate>("Rotor");
    step();  // begin: no cap yet
    EXPECT_FLOAT_EQ(fan.turnspeedplus, 95.0f);
    step();
    EXPECT_NEAR(fan.turnspeedplus, 90.2f, 1e-4f);
    step();
    EXPECT_NEAR(fan.turnspeedplus, 90.2f, 1e-4f);  // capped to 90 again, then +0.2
}

TEST_F(FanrotateTest, StrongWindSwitchesTheRotorToEF4) {
    load(rotor_scene("SkyArmy", R"(, "turnspeedplus": 200)"));
    Fanrotate& fan = comp<Fanrotate>("Rotor");
    step(2);  // the first persisting contact changes the mode
    EXPECT_TRUE(fan.EF4);
    EXPECT_FALSE(fan.Windturbine);
    // Capped to 90 under the old mode, to 190 under EF4 (no effect), then +0.4.
    EXPECT_NEAR(fan.turnspeedplus, 90.4f, 1e-4f);
    step(10);
    EXPECT_NEAR(fan.turnspeedplus, 94.4f, 1e-3f);
    obj("Volume").set_position({0, 10, 50});
    step();
    EXPECT_TRUE(fan.Slow2);
    step(5);
    EXPECT_NEAR(fan.turnspeedplus, 93.4f, 1e-3f);  // 0.2 a step off
}

TEST_F(FanrotateTest, ModeRatesPerStep) {
    load(R"({"name": "Hull", "components": [{"type": "Fanrotate", "TitanicBack": true}]},
            {"name": "Turbine", "components": [{"type": "Fanrotate", "turbine": true}]},
            {"name": "House", "components": [{"type": "Fanrotate", "Building": true, "BuildingTurn": 50}]},
            {"name": "Funnel", "components": [{"type": "Fanrotate", "TornadoDEL": true, "turnspeed": 30}]},
            {"name": "Hull2", "components": [{"type": "Fanrotate2", "TitanicBack": true}]},
            {"name": "Turbine2", "components": [{"type": "Fanrotate2", "turbine": true}]},
            {"name": "House2", "components": [{"type": "Fanrotate2", "Building": true, "BuildingTurn": 50}]})");
    step(10);
    EXPECT_NEAR(comp<Fanrotate>("Hull").turnspeed, 0.24f, 1e-5f);
    EXPECT_NEAR(obj("Hull").position().y, 10 * 0.2f * 0.02f, 1e-4f);  // rising along its up
    EXPECT_NEAR(comp<Fanrotate>("Turbine").turnspeed, 0.00001f, 1e-9f);
    EXPECT_NEAR(comp<Fanrotate>("Funnel").SinkSpeed1, 0.22f, 1e-5f);
    EXPECT_LT(obj("Funnel").position().z, -0.04f);  // drifting along its back
    EXPECT_NEAR(comp<Fanrotate2>("Hull2").turnspeed, 0.1f, 1e-5f);
    EXPECT_NEAR(comp<Fanrotate2>("Turbine2").turnspeed, 0.03f, 1e-5f);
    EXPECT_NEAR(comp<Fanrotate2>("Turbine2").SinkSpeed1, 0.0001f + 10 * 0.00028f, 1e-6f);
    EXPECT_LT(obj("Turbine2").position().y, 0.0f);  // down, then right
    EXPECT_GT(obj("Turbine2").position().x, 0.0f);
    // Building mode turns about an axis nothing sets: it stands still.
    EXPECT_FLOAT_EQ(std::abs(glm::dot(obj("House").rotation(), identity_rotation())), 1.0f);
    EXPECT_FLOAT_EQ(std::abs(glm::dot(obj("House2").rotation(), identity_rotation())), 1.0f);
}

TEST_F(FanrotateTest, RetiringFunnelSwitchesItsForcesOffAndGoesAfter25SecondsWithBothTimes) {
    load(R"({"name": "Force A"}, {"name": "Force B"},
            {"name": "F2", "components": [{"type": "Fanrotate", "TornadoDEL": true, "Dele25": true,
                                           "Dele35": true, "Force1": "Force A", "Force2": "Force B"}]})");
    step();
    EXPECT_EQ(eng->scene()->find("Force A"), nullptr);
    EXPECT_EQ(eng->scene()->find("Force B"), nullptr);
    const double start = eng->clock().game_time;
    eng->run_until([&] { return eng->clock().game_time - start >= 24.9; }, 60);
    EXPECT_NE(eng->scene()->find("F2"), nullptr);
    eng->run_until([&] { return eng->clock().game_time - start >= 25.1; }, 60);
    EXPECT_EQ(eng->scene()->find("F2"), nullptr);
}

TEST_F(FanrotateTest, CameraTurnButtonsActOnlyInTankMode) {
    load(R"({"name": "Tank", "components": [{"type": "Fanrotate", "tank": true}]},
            {"name": "Rotor", "components": [{"type": "Fanrotate", "turnspeed": 3}]},
            {"name": "Tank2", "components": [{"type": "Fanrotate2", "tank": true}]})");
    struct Case {
        const char* object;
        const char* type;
        const char* op;
        float expect;
    };
    const Case cases[] = {
        {"Tank", "Fanrotate", "TurnCamL", -0.9f},   {"Tank", "Fanrotate", "TurnCamR", 0.9f},
        {"Rotor", "Fanrotate", "TurnCamL", 3.0f},   {"Rotor", "Fanrotate", "TurnCamR", 3.0f},
        {"Tank2", "Fanrotate2", "TurnCamL", -0.5f}, {"Tank2", "Fanrotate2", "TurnCamR", 0.5f}};
    for (const Case& c : cases) {
        Component* target = nullptr;
        for (auto& comp : obj(c.object).components())
            if (comp->type().name == c.type) target = comp.get();
        ASSERT_NE(target, nullptr);
        // Through the registry, as a bound button calls it.
        target->type().operation(c.op)->call(*target);
        const float speed = std::string(c.type) == "Fanrotate"
                                ? static_cast<Fanrotate*>(target)->turnspeed
                                : static_cast<Fanrotate2*>(target)->turnspeed;
        EXPECT_FLOAT_EQ(speed, c.expect) << c.object << " " << c.op;
    }
    step(10);
    // tank turns about up in Fanrotate, about forward in Fanrotate2.
    EXPECT_GT(obj("Tank").forward().x, 0.0f);
    EXPECT_NEAR(obj("Tank").up().y, 1.0f, 1e-6f);
    EXPECT_NEAR(obj("Tank2").forward().z, 1.0f, 1e-6f);
    EXPECT_GT(std::abs(obj("Tank2").up().x), 0.0f);
}

}  // namespace
