// A body with a frozen height rides over hills at a set height above them.
#include "platform/physics/ground_follow.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_components.h"
#include "support/test_engine.h"

using namespace engine;

TEST(GroundFollow, KeepsItsHeightAboveHillsAsItMoves) {
    auto eng = testing_support::make_engine();
    std::string errors;
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "hills", R"({"objects": [
      {"name": "Ground", "layer": "Terrain", "components": [
         {"type": "TerrainCollider", "size": 200, "resolution": 64, "hills": 4, "hill_length": 50, "seed": 3}]},
      {"name": "Rider", "position": [0, 30, 0], "components": [
         {"type": "RigidBody", "use_gravity": false, "freeze_position_y": true},
         {"type": "GroundFollow", "height": 1.5, "ground": ["Terrain"]}]}
    ]})",
                                                   &errors))
        << errors;
    SceneObject* rider = eng->scene()->find("Rider");
    auto* terrain = eng->scene()->find("Ground")->get_component<TerrainCollider>();
    for (float x : {0.0f, 17.0f, -33.0f, 48.0f}) {
        rider->set_position(Vec3(x, rider->position().y, 10));
        eng->run_for(0.1);
        // The collider is a grid of samples, so allow for the straight lines between them.
        EXPECT_NEAR(rider->position().y, terrain->height_at(x, 10) + 1.5f, 0.25f) << "at x = " << x;
    }
}
