// A breakable whose designer left a list or a reference empty: the step that
// needs it is skipped and the branch's other steps still happen.
#include <gtest/gtest.h>

#include "platform/render/render_components.h"
#include "structures/particalstart.h"
#include "structures/walldestroy.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

const char* kScene = R"({"objects": [
  {"name": "PlasticPaper", "components": [
     {"type": "ParticleEmitter", "rate": 0}, {"type": "particalstart", "Particals1": "PlasticPaper", "Particals2": "PlasticPaper"}]},
  {"name": "Volume", "tag": "EXPLODE"},
  {"name": "House", "components": [
     {"type": "MeshRenderer", "mesh": "box", "material": "Grass"},
     {"type": "Walldestroy", "WindowHouse": true, "mytexture": "Dirt", "PopUPS": true}]},
  {"name": "Plane", "components": [
     {"type": "Walldestroy", "planechopper": true, "PlaneMain": "PlaneRoot", "Wall": ["test_broken_house"]}]},
  {"name": "PlaneRoot"}
]})";

TEST(WalldestroyUnset, EmptyListsAndReferencesSkipOnlyTheirStep) {
    auto eng = testing_support::make_engine(5);
    std::string errors;
    ASSERT_TRUE(testing_support::load_inline_scene(*eng, "unset", kScene, &errors)) << errors;
    eng->frame();  // first-frame set-up arms the latches
    Scene& s = *eng->scene();
    const std::size_t before = s.object_count();
    SceneObject* volume = s.find("Volume");
    SceneObject* house = s.find("House");
    ObjectHandle house_h = house->handle();

    // The window house has no broken versions and no pop-ups listed.
    house->get_component<Walldestroy>()->on_trigger_begin(*volume);
    EXPECT_EQ(s.object_count(), before);  // nothing brought into being
    EXPECT_NE(s.find("PlasticPaper")->get_component<particalstart>()->NumberChoice,
              0.0f);  // particles still burst
    EXPECT_EQ(house->get_component<MeshRenderer>()->material.index,
              eng->content().material_index("Dirt"));

    // The aircraft has no `Plane` body: no broken version, but its root still goes.
    SceneObject* plane = s.find("Plane");
    ObjectHandle root_h = s.find("PlaneRoot")->handle();
    volume->set_tag("Ground");
    plane->get_component<Walldestroy>()->on_trigger_begin(*volume);
    eng->frame();
    EXPECT_FALSE(root_h);
    EXPECT_EQ(s.object_count(), before - 1);  // only the root went; nothing came

    // The house itself still goes 50 s after its windows burst.
    eng->run_for(49.5);
    EXPECT_TRUE(house_h);
    eng->run_for(1.0);
    EXPECT_FALSE(house_h);
}

}  // namespace
