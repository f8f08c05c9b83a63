// Bodies whose colliders are built or rebuilt: a kinematic body keeps the
// move it was given in the update its collider changed, and a scene of many
// bodies puts each into Bullet's world once instead of once per collider.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/physics_components.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::load_inline_scene;
using testing_support::make_engine;
using testing_support::run_seconds;

namespace {

// Counts the trigger begins its object hears, by the other object's name.
class GateLog : public Component {
  public:
    static constexpr std::string_view kType = "TestGateLog";
    std::vector<std::string> begun;
    void on_trigger_begin(SceneObject& o) override { begun.push_back(o.name()); }
};

bool ray_down_hits(PhysicsSystem& physics, float x, const std::string& name) {
    auto hit =
        physics.ray_cast({x, 5, 0}, {0, -1, 0}, 10, LayerMask{kAllLayers}, /*hit_triggers=*/false);
    return hit && hit->object->name() == name;
}

}  // namespace

TEST(PhysicsRebuild, KinematicBodyMovedAndRescaledInOneUpdateTakesItsNewPose) {
    auto eng = make_engine();
    ASSERT_TRUE(eng->load_scene_now("test_physics_kinematic_rescale"));
    Scene& scene = *eng->scene();
    SceneObject& lift = *scene.find("Lift");
    GateLog& gate = scene.find("Gate")->add_component<GateLog>();
    run_seconds(*eng, 0.1);
    ASSERT_TRUE(gate.begun.empty());

    // One update moves the lift into the gate and grows it, so its collider
    // is rebuilt while the move waits for the next step.
    lift.set_position({6, 1, 0});
    lift.set_local_scale({1.5f, 1.5f, 1.5f});
    const std::uint64_t steps = eng->clock().steps;
    while (eng->clock().steps == steps) eng->frame();

    EXPECT_EQ(gate.begun, std::vector<std::string>{"Lift"}) << "the trigger saw the lift arrive";
    PhysicsSystem& physics = scene.system<PhysicsSystem>();
    EXPECT_TRUE(ray_down_hits(physics, 6.6f, "Lift")) << "the body is at its new place and size";
    EXPECT_FALSE(ray_down_hits(physics, 0, "Lift")) << "nothing is left at the old place";
    run_seconds(*eng, 0.5);
    EXPECT_TRUE(ray_down_hits(physics, 6.6f, "Lift"));
}

// Each body put together collider by collider goes into Bullet's world once:
// what used to be re-done per added collider (taking the body out and putting
// it back, which walks every pair in the world) is not, whatever the count.
TEST(PhysicsRebuild, ManyBodiesGoIntoTheWorldOnceEach) {
    constexpr int kObjects = 10000;  // 20,000 colliders
    std::string json = R"({"objects": [)";
    for (int i = 0; i < kObjects; ++i) {
        if (i) json += ",";
        // A grid of touching boxes, each with a sphere too: two colliders a body.
        json += R"({"name": "Crate", "position": [)" + std::to_string(i % 200) + ", 0.5, " +
                std::to_string(i / 200) +
                R"(], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"},
                   {"type": "SphereCollider", "radius": 0.4}]})";
    }
    json += "]}";
    auto eng = make_engine();
    std::string errors;
    ASSERT_TRUE(load_inline_scene(*eng, "test_physics_many_bodies", json, &errors)) << errors;
    // Up to the first physics step, before which the bodies go into the world.
    while (eng->clock().steps == 0) eng->frame();

    PhysicsSystem& physics = eng->scene()->system<PhysicsSystem>();
    ASSERT_EQ(physics.body_count(), std::size_t(kObjects));
    const PhysicsWorld::Counts& counts = physics.world().counts();
    EXPECT_EQ(counts.bodies_inserted, std::uint64_t(kObjects));
    EXPECT_EQ(counts.bodies_removed, 0u);
}
