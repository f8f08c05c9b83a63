// Bodies and colliders as components in real scenes: contacts reach the
// right objects at the right steps, code that moves objects moves their
// bodies, and queries hand back scene objects.
#include "platform/physics/physics_components.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/test_engine.h"

using namespace engine;
using testing_support::load_inline_scene;
using testing_support::make_engine;
using testing_support::run_seconds;

namespace {

// Writes down every contact call its object gets, as "kind:other".
class ContactLog : public Component {
  public:
    static constexpr std::string_view kType = "TestContactLog";
    // Trigger and collision calls share one list in the order they arrive, so back() is the latest
    // call, and comparing the whole list also shows that nothing else was heard.
    std::vector<std::string> calls;
    void on_trigger_begin(SceneObject& o) override { calls.push_back("begin:" + o.name()); }
    void on_trigger_stay(SceneObject& o) override { calls.push_back("stay:" + o.name()); }
    void on_trigger_end(SceneObject& o) override { calls.push_back("end:" + o.name()); }
    void on_collision_begin(SceneObject& o) override { calls.push_back("hit:" + o.name()); }
    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
};

// Slides its object along world +X each physics step, as level code does.
class Slider : public Component {
  public:
    static constexpr std::string_view kType = "TestSlider";
    float speed = 5.0f;
    void on_step(float dt) override { object().move_own(Vec3(speed * dt, 0, 0)); }
};

class PhysicsComponents : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> eng = make_engine();
    // Takes a comma-separated list of objects without its brackets. It returns void because
    // ASSERT_TRUE compiles only in such a function.
    void load(const std::string& objects) {
        std::string errors;
        ASSERT_TRUE(load_inline_scene(*eng, "test_physics_inline",
                                      "{\"objects\": [" + objects + "]}", &errors))
            << errors;
    }
    // The name must be in the current scene. ASSERT macros return void, so a function with a
    // result has to use EXPECT here.
    SceneObject& obj(const std::string& name) {
        SceneObject* o = eng->scene()->find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Adds a new log on each call, so call it once per object and keep the reference. The log
    // holds what comes after it was added, so add it before running the steps in question.
    ContactLog& log_on(const std::string& name) { return obj(name).add_component<ContactLog>(); }
    PhysicsSystem& physics() { return eng->scene()->system<PhysicsSystem>(); }
};

// One metre thick and centred at y = -0.5, so the top face is y = 0 and a unit box on it rests at
// y = 0.5. Without a RigidBody the collider is static.
const char* kGround =
    R"({"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";

// Reaches 2 m each way from (0, 1, 0): x and z from -2 to 2, y from -1 to 3. A unit box overlaps
// it along x while its centre is within 2.5 of zero.
const char* kZone =
    R"({"name": "Zone", "position": [0, 1, 0],
        "components": [{"type": "BoxCollider", "size": [4, 4, 4], "is_trigger": true}]})";

// A body that floats where it is put, inside the zone.
const char* kFloatingBox =
    R"({"name": "Box", "position": [0, 1, 0],
        "components": [{"type": "RigidBody", "use_gravity": false}, {"type": "BoxCollider"}]})";

TEST_F(PhysicsComponents, BoxFallingOnGroundCollidesOnceAndRests) {
    load(std::string(kGround) + R"(, {"name": "Box", "position": [0, 3, 0],
        "components": [{"type": "RigidBody", "mass": 2}, {"type": "BoxCollider"}]})");
    ContactLog& box = log_on("Box");
    ContactLog& ground = log_on("Ground");
    run_seconds(*eng, 4.0);
    // The full list is compared, so a second hit from a bounce, or a trigger call for a solid
    // pair, fails too.
    EXPECT_EQ(box.calls, std::vector<std::string>{"hit:Ground"});
    EXPECT_EQ(ground.calls, std::vector<std::string>{"hit:Box"});
    // The body wrote its pose back to its object.
    EXPECT_NEAR(obj("Box").position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsComponents, RestingBoxInsideTriggerKeepsReportingStays) {
    load(std::string(kGround) + "," + kZone + R"(, {"name": "Box", "position": [0, 1.5, 0],
        "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]})");
    ContactLog& zone = log_on("Zone");
    ContactLog& box = log_on("Box");
    run_seconds(*eng, 5.0);
    // The stays counted below prove the point only if the body really sleeps, so this has to hold
    // before going on.
    ASSERT_TRUE(obj("Box").get_component<RigidBody>()->sleeping());
    const int stays = zone.count("stay:Box");
    // Read from the clock, so the check holds whatever number of steps the next second of frames
    // turns out to take.
    const std::uint64_t steps = eng->clock().steps;
    run_seconds(*eng, 1.0);
    // One stay per step on each side, while the box sleeps.
    EXPECT_EQ(zone.count("stay:Box") - stays, int(eng->clock().steps - steps));
    EXPECT_EQ(zone.count("begin:Box"), 1);
    EXPECT_EQ(zone.count("end:Box"), 0);
    EXPECT_EQ(box.count("begin:Zone"), 1);
    EXPECT_EQ(box.count("stay:Zone"), zone.count("stay:Box"));
}

// A kinematic body that stands in a static trigger, and a kinematic body's
// trigger over a static solid: both pairs report, every step.
TEST_F(PhysicsComponents, KinematicBodyAndStaticColliderInsideTrigger) {
    // Cart brings a solid collider into the static trigger; Volume turns this round, with the
    // trigger on the body and the solid Post static. Nothing moves, so both overlaps exist from
    // the first step.
    load(std::string(kZone) + R"(,
        {"name": "Cart", "position": [0, 1, 0],
         "components": [{"type": "RigidBody", "is_kinematic": true}, {"type": "BoxCollider"}]},
        {"name": "Volume", "position": [10, 1, 0],
         "components": [{"type": "RigidBody", "is_kinematic": true},
                        {"type": "SphereCollider", "radius": 2, "is_trigger": true}]},
        {"name": "Post", "position": [10, 1, 0], "components": [{"type": "BoxCollider"}]})");
    ContactLog& zone = log_on("Zone");
    ContactLog& volume = log_on("Volume");
    ContactLog& post = log_on("Post");
    run_seconds(*eng, 1.0);
    const int steps = int(eng->clock().steps);
    EXPECT_EQ(zone.count("begin:Cart"), 1);
    // The first step reports begin and each later one stay, so a run of 50 steps gives 1 begin and
    // 49 stays.
    EXPECT_EQ(zone.count("stay:Cart"), steps - 1);
    EXPECT_EQ(volume.count("begin:Post"), 1);
    EXPECT_EQ(volume.count("stay:Post"), steps - 1);
    EXPECT_EQ(post.count("stay:Volume"), steps - 1);
}

TEST_F(PhysicsComponents, KinematicBodyMovedByCodeEntersAndLeavesTrigger) {
    load(std::string(kZone) + R"(, {"name": "Cart", "position": [-6, 1, 0],
         "components": [{"type": "RigidBody", "is_kinematic": true}, {"type": "BoxCollider"}]})");
    ContactLog& zone = log_on("Zone");
    obj("Cart").add_component<Slider>();  // 5 m/s: in at x = -2.5, out at x = 2.5
    run_seconds(*eng, 3.0);
    EXPECT_EQ(zone.count("begin:Cart"), 1);
    EXPECT_EQ(zone.count("end:Cart"), 1);
    // In from about 0.7 s to 1.7 s: 50 steps, give or take the edges.
    EXPECT_NEAR(zone.count("stay:Cart"), 50, 2);
    // Three seconds at 5 m/s carry it 15 m, from x = -6 to about 9; the bound of 8 leaves room for
    // a few steps less.
    EXPECT_GT(obj("Cart").position().x, 8.0f);
}

struct SwitchCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool whole_object;  // switch the object off, else only its collider
};

// Failures name the case.
[[maybe_unused]] void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsSwitchOff : public PhysicsComponents,
                         public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PhysicsSwitchOff, ColliderSwitchedOffInsideTriggerReportsEndThenBeginWhenBack) {
    load(std::string(kZone) + "," + kFloatingBox);
    ContactLog& zone = log_on("Zone");
    run_seconds(*eng, 0.5);
    ASSERT_EQ(zone.count("begin:Box"), 1);
    SceneObject& box = obj("Box");
    auto set = [&](bool on) {
        if (GetParam().whole_object)
            box.set_active(on);
        else
            box.get_component<BoxCollider>()->set_enabled(on);
    };
    set(false);
    run_seconds(*eng, 0.5);
    EXPECT_EQ(zone.count("end:Box"), 1);
    // Taken after the end was seen: the next half second must add no stay, which shows the pair
    // was really dropped and not just reported as ended.
    const int stays = zone.count("stay:Box");
    run_seconds(*eng, 0.5);
    EXPECT_EQ(zone.count("stay:Box"), stays);
    set(true);
    run_seconds(*eng, 0.5);
    // One begin from the first overlap and one from the return: a pair that comes back starts over
    // instead of going on with stay.
    EXPECT_EQ(zone.count("begin:Box"), 2);
    EXPECT_GT(zone.count("stay:Box"), stays);
}

INSTANTIATE_TEST_SUITE_P(PhysicsComponents, PhysicsSwitchOff,
                         ::testing::Values(SwitchCase{"Collider", false},
                                           SwitchCase{"Object", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsComponents, RemovalReportsEndWithTheRemovedObject) {
    load(std::string(kZone) + "," + kFloatingBox);
    ContactLog& zone = log_on("Zone");
    run_seconds(*eng, 0.5);
    eng->scene()->remove(obj("Box"));
    // One frame has to be enough both to drop the object from the scene and to deliver its end
    // call. The log reads the name of the object it is handed, so the removed object must still be
    // alive during that call.
    eng->frame();
    EXPECT_EQ(eng->scene()->find("Box"), nullptr);
    EXPECT_EQ(zone.count("end:Box"), 1);
    EXPECT_EQ(zone.calls.back(), "end:Box");
    run_seconds(*eng, 0.5);
    EXPECT_EQ(zone.calls.back(), "end:Box");
}

TEST_F(PhysicsComponents, ChildColliderIsPartOfBodyAndCallsReachBodyObject) {
    // The hull hangs 2 m to the car's right, twice as wide; the car is turned
    // a quarter right, so the hull sits 2 m behind it in the world (-Z).
    load(std::string(kZone) + R"(, {"name": "Car", "position": [0, 1, 2], "rotation": [0, 90, 0],
        "components": [{"type": "RigidBody", "use_gravity": false}],
        "children": [{"name": "Hull", "position": [2, 0, 0], "scale": [2, 1, 1],
                      "components": [{"type": "BoxCollider"}]}]})");
    ContactLog& car = log_on("Car");
    ContactLog& hull = eng->scene()->find("Hull")->add_component<ContactLog>();
    ContactLog& zone = log_on("Zone");
    run_seconds(*eng, 0.2);
    EXPECT_EQ(car.count("begin:Zone"), 1);
    EXPECT_EQ(hull.count("begin:Zone"), 1);
    EXPECT_EQ(zone.count("begin:Hull"), 1);
    // The zone is told the object that holds the touching collider, not the one that holds the
    // body. In the other direction both of them hear about the zone.
    EXPECT_EQ(zone.count("begin:Car"), 0);
    // Scaled along the car's right axis, which is world -Z: 2 m long there.
    auto down = [&](float z) {
        // Casts straight down on layer 0 with triggers left out. The zone spans z from -2 to 2
        // with its top at y = 3, so with triggers counted each of these rays would stop there
        // first.
        return physics().ray_cast({0, 10, z}, {0, -1, 0}, kInfinity, LayerMask{1}, false);
    };
    // The hull's centre is at z = 0, so it reaches from -1 to 1. Without the scale it would end at
    // 0.5 and the rays at 0.9 would miss; the one at 1.2 has to pass beyond its end.
    ASSERT_TRUE(down(-0.9f));
    EXPECT_EQ(down(-0.9f)->object->name(), "Hull");
    EXPECT_TRUE(down(0.9f));
    EXPECT_FALSE(down(1.2f));
    Collider* c = eng->scene()->find("Hull")->get_component<Collider>();
    EXPECT_EQ(c->attached_body(), obj("Car").get_component<RigidBody>());
    EXPECT_EQ(c->body_object(), &obj("Car"));
}

TEST_F(PhysicsComponents, MovingAnObjectMovesItsBodyAndStaticCollider) {
    load(std::string(kFloatingBox) + R"(, {"name": "Wall", "position": [0, 1, 20],
        "components": [{"type": "BoxCollider"}]})");
    run_seconds(*eng, 0.1);
    obj("Box").set_position({10, 1, 0});
    obj("Wall").set_position({-10, 1, 0});
    run_seconds(*eng, 0.1);
    EXPECT_NEAR(obj("Box").position().x, 10.0f, 1e-4f);  // not pulled back to where the body was
    RigidBody* body = obj("Box").get_component<RigidBody>();
    // Reads the pose from the physics world itself, since the object alone could show the new
    // place while the body stayed behind.
    EXPECT_NEAR(physics().world().position(body->id()).x, 10.0f, 1e-4f);
    auto hit = physics().ray_cast({10, 10, 0}, {0, -1, 0}, kInfinity, LayerMask{kAllLayers});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &obj("Box"));
    hit = physics().ray_cast({-10, 10, 0}, {0, -1, 0}, kInfinity, LayerMask{kAllLayers});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &obj("Wall"));
    EXPECT_FALSE(physics().ray_cast({0, 10, 20}, {0, -1, 0}, kInfinity, LayerMask{kAllLayers}));
}

// Only what moved is synced: a static collider whose parent moved goes with
// it, one whose layer alone changed is re-layered, and an object removed
// after it moved leaves nothing behind for the next sync.
TEST_F(PhysicsComponents, MovesAndLayerChangesReachTheWorldThroughTheMovedList) {
    // Post has no collider, but its child Plate does. Moving Post to x = -6 puts Plate at (-6, 1,
    // 0) without Plate itself being set.
    load(R"({"name": "Post", "position": [0, 0, 0], "children": [
               {"name": "Plate", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}]}]},
           {"name": "Flag", "position": [5, 1, 0], "components": [{"type": "BoxCollider"}]},
           {"name": "Gone", "position": [9, 1, 0], "components": [{"type": "BoxCollider"}]})");
    run_seconds(*eng, 0.1);
    const LayerMask all{kAllLayers};
    obj("Post").set_position({-6, 0, 0});
    obj("Flag").set_layer(3);
    obj("Gone").set_position({9, 1, 5});
    // Removed before another frame runs, while its move is still waiting to be synced.
    eng->scene()->remove(obj("Gone"));
    run_seconds(*eng, 0.1);
    auto hit = physics().ray_cast({-6, 10, 0}, {0, -1, 0}, kInfinity, all);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &obj("Plate"));
    EXPECT_FALSE(physics().ray_cast({0, 10, 0}, {0, -1, 0}, kInfinity, all));
    // Bit n of the mask lets layer n through, so after the change to layer 3 Flag must be gone for
    // bit 0 and found for bit 3.
    EXPECT_FALSE(physics().ray_cast({5, 10, 0}, {0, -1, 0}, kInfinity, LayerMask{1u << 0}));
    hit = physics().ray_cast({5, 10, 0}, {0, -1, 0}, kInfinity, LayerMask{1u << 3});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &obj("Flag"));
    EXPECT_TRUE(eng->scene()->moved_objects().empty());
}

// Look-ups by type find the class itself and the classes it derives from,
// and nothing else, the first time and every time after.
TEST_F(PhysicsComponents, ComponentLookupsByTypeFindTheClassAndItsBases) {
    load(
        R"({"name": "Pair", "components": [{"type": "SphereCollider"}, {"type": "BoxCollider"}]})");
    SceneObject& o = obj("Pair");
    for (int round = 0; round < 2; ++round) {
        // SphereCollider comes first in the scene text, so a look-up by the shared base returns it
        // and not the box.
        EXPECT_EQ(o.get_component<Collider>(), o.get_component<SphereCollider>());
        EXPECT_NE(o.get_component<BoxCollider>(), nullptr);
        EXPECT_EQ(o.get_component<CapsuleCollider>(), nullptr);
        EXPECT_EQ(o.get_component<RigidBody>(), nullptr);
        EXPECT_EQ(o.get_components<Collider>().size(), 2u);
        EXPECT_EQ(o.get_components<Component>().size(), 2u);
    }
}

TEST_F(PhysicsComponents, ColliderMovedUnderABodyBecomesPartOfIt) {
    load(std::string(kFloatingBox) + R"(, {"name": "Sign", "position": [5, 1, 0],
        "components": [{"type": "BoxCollider"}]})");
    run_seconds(*eng, 0.1);
    Collider* sign = obj("Sign").get_component<Collider>();
    EXPECT_EQ(sign->body_object(), nullptr);
    // The ray at x = 5 further down relies on the sign keeping its world place when it gets a
    // parent.
    obj("Sign").set_parent(&obj("Box"));
    obj("Box").get_component<RigidBody>()->set_velocity({0, 0, 10});
    run_seconds(*eng, 0.5);
    EXPECT_EQ(sign->body_object(), &obj("Box"));
    // The distance covered depends on steps and drag, so z is read back and the ray is cast there;
    // 0.5 s at a full 10 m/s would give 5.
    const float z = obj("Sign").position().z;
    EXPECT_GT(z, 3.0f);  // carried along by the body
    auto hit = physics().ray_cast({5, 10, z}, {0, -1, 0}, kInfinity, LayerMask{kAllLayers});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &obj("Sign"));
}

TEST_F(PhysicsComponents, TemplateCopyHasItsBodyAtOnce) {
    load(kGround);
    ContentErrors errors;
    auto def = eng->content().compile_scene_text(
        R"({"objects": [{"name": "Crate", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]}]})",
        "crate.json", errors);
    ASSERT_TRUE(def) << (errors.lines.empty() ? "" : errors.lines[0]);
    SceneObject* copy = eng->scene()->instantiate(def->objects[0], {3, 5, 0}, identity_rotation());
    ASSERT_NE(copy, nullptr);
    RigidBody* body = copy->get_component<RigidBody>();
    // No frame has run since the copy was made, so its body and collider must already be in the
    // world, at the position passed in, for these checks and the ray to pass.
    ASSERT_TRUE(body->id());
    EXPECT_NEAR(physics().world().position(body->id()).y, 5.0f, 1e-5f);
    auto hit = physics().ray_cast({3, 10, 0}, {0, -1, 0}, kInfinity, LayerMask{kAllLayers});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), copy);
    run_seconds(*eng, 0.5);
    EXPECT_LT(copy->position().y, 5.0f);  // falling
}

TEST_F(PhysicsComponents, RayCastFiltersByMaskAndReturnsTheObject) {
    load(R"({"name": "Near", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]},
            {"name": "Control", "layer": "Controls", "position": [0, 0, 10],
             "components": [{"type": "BoxCollider"}]})");
    struct Case {
        std::uint32_t mask;
        const char* expect;  // nullptr: nothing hit
    };
    // Near is at z = 5 and Control behind it at z = 10. With all layers or bit 0 the ray stops at
    // Near; bit 8, the layer called Controls, lets it through to Control; nothing is on layer 3.
    const Case cases[] = {
        {kAllLayers, "Near"}, {1u << 8, "Control"}, {1u << 0, "Near"}, {1u << 3, nullptr}};
    for (const Case& c : cases) {
        auto hit = physics().ray_cast({0, 0, 0}, {0, 0, 1}, kInfinity, LayerMask{c.mask});
        if (!c.expect) {
            EXPECT_FALSE(hit) << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << c.mask;
        EXPECT_EQ(hit->object->name(), c.expect) << c.mask;
        EXPECT_EQ(physics().collider_of(*hit), hit->object->get_component<Collider>());
    }
    auto hit = physics().ray_cast({0, 0, 0}, {0, 0, 1}, kInfinity, LayerMask{1u << 8});
    ASSERT_TRUE(hit);
    // Control's centre is at 10 and its near face half a metre closer, so 9.5.
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}

TEST_F(PhysicsComponents, RayHitKeptPastItsObjectsRemovalReadsEmpty) {
    load(R"({"name": "Control", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]})");
    auto hit = physics().ray_cast({0, 0, 0}, {0, 0, 1}, kInfinity, LayerMask{kAllLayers});
    ASSERT_TRUE(hit);
    ASSERT_NE(physics().collider_of(*hit), nullptr);
    eng->scene()->remove(obj("Control"));
    run_seconds(*eng, 0.05);
    // The hit holds a handle that turns empty once the object is gone, and looking up the collider
    // must then give null instead of a stale pointer.
    EXPECT_FALSE(hit->object);
    EXPECT_EQ(physics().collider_of(*hit), nullptr);
}

TEST_F(PhysicsComponents, BadShapeIsWarnedAndLeftOut) {
    load(R"({"name": "Flat", "components": [{"type": "BoxCollider", "size": [-1, 1, 1]}]})");
    run_seconds(*eng, 0.1);
    bool warned = false;
    for (auto& l : eng->log_lines())
        warned |= l.warning && l.text.find("Flat") != std::string::npos;
    EXPECT_TRUE(warned);
    // The component stays on its object but has no collider in the world, so its id is empty.
    EXPECT_FALSE(obj("Flat").get_component<Collider>()->id());
}

}  // namespace
