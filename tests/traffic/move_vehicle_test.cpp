// Road vehicles, aircraft and the camera rig on MoveVehicle: the life of a
// vehicle (removed 30.8 s after it starts, its collider off for the last
// 0.8 s), the turn styles, stopping on "Ground" and the creep after it, the
// jittering camera speed, and the late start through a "SkyRescue" volume.
#include "inhabitants/move_vehicle.h"

#include <cmath>
#include <ostream>
#include <string>

#include "platform/physics/physics_components.h"
#include "traffic/traffic_support.h"

using namespace engine;
using traffic_test::json;

namespace {

constexpr float kStep = 0.02f;

class MoveVehicleTest : public traffic_test::Test {
  protected:
    json scene = traffic_test::fixture_scene("test_traffic_vehicles");
    void SetUp() override { load(scene); }
};

TEST_F(MoveVehicleTest, DrivesAlongItsRightAxisAtExactlyThreeWithTheDefaultRange) {
    step();
    EXPECT_EQ(comp<MoveVehicle>("Solo").CarSpeed, 3.0f);
    EXPECT_FALSE(comp<MoveVehicle>("Solo").turn);
    const Vec3 p0 = obj("Solo")->position();
    step(50);
    EXPECT_NEAR(obj("Solo")->position().x - p0.x, 50 * kStep * 3.0f, 1e-3f);
    EXPECT_NEAR(obj("Solo")->position().z, 0.0f, 1e-6f);
    // Drawn once, a whole number 1 to 3.
    const float style = comp<MoveVehicle>("Solo").RANDOMS;
    EXPECT_TRUE(style == 1 || style == 2 || style == 3) << style;
}

TEST_F(MoveVehicleTest, IsRemoved30Point8SecondsAfterSetUpWithItsColliderOffForTheLast0Point8) {
    step();
    const double start = now();
    ObjectHandle boxed = handle("Boxed"), solo = handle("Solo");
    auto* collider = boxed->get_component<Collider>();
    run_to(start + 29.95);
    EXPECT_TRUE(collider->enabled());
    run_to(start + 30.1);
    EXPECT_FALSE(collider->enabled());
    ASSERT_TRUE(boxed);
    run_to(start + 30.75);
    EXPECT_TRUE(boxed);
    EXPECT_TRUE(solo) << "a vehicle without a collider goes at the same time";
    run_to(start + 30.9);
    EXPECT_FALSE(boxed);
    EXPECT_FALSE(solo);
}

TEST_F(MoveVehicleTest, AnAircraftLivesFiftySecondsAndDoesNotDrive) {
    step();
    const double start = now();
    ObjectHandle plane = handle("Plane");
    const Vec3 p0 = plane->position();
    run_to(start + 49.9);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->position(), p0);
    run_to(start + 50.1);
    EXPECT_FALSE(plane);
}

TEST_F(MoveVehicleTest, TheCameraRigsSpeedIsDrawnAnewEachStep) {
    step();
    float low = 1e9f, high = 0;
    Vec3 last = obj("Cam")->position();
    for (int i = 0; i < 60; ++i) {
        step();
        const Vec3 p = obj("Cam")->position();
        const float v = (p.x - last.x) / kStep;
        low = std::min(low, v);
        high = std::max(high, v);
        last = p;
    }
    EXPECT_GE(low, 1.0f - 1e-3f);
    EXPECT_LE(high, 5.0f + 1e-3f);
    EXPECT_GT(high - low, 2.0f) << "the same speed every step";
}

TEST_F(MoveVehicleTest, AVehicleThatIsAlsoACameraRigMovesTwiceEachStep) {
    step();
    const float x0 = obj("Both")->position().x;
    step(10);
    EXPECT_NEAR(obj("Both")->position().x - x0, 10 * kStep * (3.0f + 3.0f), 1e-3f);
}

TEST_F(MoveVehicleTest, ASwitchedOffVehicleWaitsAndStartsItsLifeWhenSwitchedOn) {
    step(25);
    ObjectHandle late = handle("Late");
    MoveVehicle& mv = comp<MoveVehicle>("Late");
    EXPECT_EQ(mv.CarSpeed, 0.0f) << "no set-up before it is switched on";
    EXPECT_EQ(late->position().x, 0.0f);
    mv.set_enabled(true);
    step();
    const double start = now();
    EXPECT_EQ(mv.CarSpeed, 3.0f);
    EXPECT_GT(late->position().x, 0.0f);
    run_to(start + 30.7);
    EXPECT_TRUE(late);
    run_to(start + 30.9);
    EXPECT_FALSE(late);
}

// Turn styles with the default rate: steps counted in single precision, the
// angle summed over them, and the rate each leaves for the next turn.
struct TurnCase {
    const char* name;
    float style;
    int first_steps;
    float first_degrees;  // signed: positive turns right
    float reset;
    int second_steps;
};

[[maybe_unused]] void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveVehicleTurn : public MoveVehicleTest, public ::testing::WithParamInterface<TurnCase> {
  protected:
    // Steps until the turn is over; `degrees` is the heading change summed.
    int turn_until_done(MoveVehicle& mv, float& degrees) {
        SceneObject& o = mv.object();
        int steps = 0;
        degrees = 0;
        while (mv.turn && steps < 2000) {
            const Vec3 before = o.right();
            step();
            degrees += glm::degrees(
                std::atan2(glm::cross(before, o.right()).y, glm::dot(before, o.right())));
            ++steps;
        }
        return steps;
    }
};

TEST_P(MoveVehicleTurn, LastsItsStepsAndTurnsItsAngle) {
    const TurnCase& c = GetParam();
    step();
    MoveVehicle& mv = comp<MoveVehicle>("Solo");
    mv.RANDOMS = c.style;
    mv.turn = true;
    float degrees = 0;
    EXPECT_EQ(turn_until_done(mv, degrees), c.first_steps);
    // A turn to the right turns +x towards -z.
    EXPECT_NEAR(degrees, c.first_degrees, 0.5f);
    EXPECT_EQ(mv.turnspeed, c.reset);
    mv.turn = true;
    EXPECT_EQ(turn_until_done(mv, degrees), c.second_steps);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MoveVehicleTurn,
    ::testing::Values(TurnCase{"Style1QuarterRight", 1, 101, 25.25f, 0.5f, 101},
                      TurnCase{"Style2ThenUTurns", 2, 501, 125.25f, 0.6f, 601},
                      TurnCase{"Style3BackLeft", 3, 167, -41.92f, 0.5f, 167}),
    [](const ::testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

TEST_F(MoveVehicleTest, TwoVehiclesMeetingBothTurnAndAHitDuringATurnDoesNotRestartIt) {
    MoveVehicle& a = comp<MoveVehicle>("CarA");
    MoveVehicle& b = comp<MoveVehicle>("CarB");
    int steps = 0;
    while (!a.turn && steps < 200) {
        step();
        ++steps;
    }
    ASSERT_TRUE(a.turn) << "the cars never met";
    EXPECT_TRUE(b.turn);
    step(20);
    const float rate = a.turnspeed;
    EXPECT_LT(rate, 0.5f);
    // Struck again mid-turn: the turn simply goes on from where it is.
    a.on_collision_begin(*obj("CarB"));
    EXPECT_TRUE(a.turn);
    EXPECT_EQ(a.turnspeed, rate);
}

TEST_F(MoveVehicleTest, RunningIntoSomethingThatIsNoVehicleDoesNotTurn) {
    Vec3 last = obj("CarC")->position();
    bool pushed_back = false;
    for (int i = 0; i < 150; ++i) {
        step();
        pushed_back = pushed_back || obj("CarC")->position().x < last.x + 0.01f;
        last = obj("CarC")->position();
    }
    EXPECT_TRUE(pushed_back) << "the car never reached the block";
    EXPECT_FALSE(comp<MoveVehicle>("CarC").turn);
}

TEST_F(MoveVehicleTest, AGroundSlabStopsDrivingForGood) {
    ObjectHandle stopper = handle("Stopper");
    step();
    MoveVehicle& mv = comp<MoveVehicle>("Stopper");
    EXPECT_FALSE(mv.Drive);
    const float x1 = stopper->position().x;
    EXPECT_NEAR(x1, kStep * 3.0f, 1e-4f);  // the one step it drove
    step();
    EXPECT_NEAR(stopper->position().x - x1, kStep * 3.005f, 1e-4f);  // one last creep step
    const float x2 = stopper->position().x;
    obj("Slab")->set_position({0, 0.5f, 500});  // the slab is gone: still it does not drive
    step(30);
    EXPECT_FALSE(mv.Drive);
    EXPECT_EQ(stopper->position().x, x2);
}

// After a stop, a speed at or below zero keeps creeping, 0.005 faster each
// step, until it turns positive; then the vehicle halts.
struct CreepCase {
    const char* name;
    float speed;
    int creep_steps;
};

[[maybe_unused]] void PrintTo(const CreepCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveVehicleCreep : public traffic_test::Test,
                         public ::testing::WithParamInterface<CreepCase> {};

TEST_P(MoveVehicleCreep, UntilTheSpeedIsPositive) {
    const CreepCase& c = GetParam();
    load_with("test_traffic_vehicles", "Stopper", "MoveVehicle",
              {{"Speedlow", c.speed}, {"SpeedHigh", c.speed}});
    step();  // drives one step, then the slab stops it
    MoveVehicle& mv = comp<MoveVehicle>("Stopper");
    ASSERT_FALSE(mv.Drive);
    int moved = 0;
    float x = obj("Stopper")->position().x;
    for (int i = 0; i < 40; ++i) {
        step();
        moved += obj("Stopper")->position().x != x;
        x = obj("Stopper")->position().x;
    }
    EXPECT_EQ(moved, c.creep_steps);
    EXPECT_GT(mv.CarSpeed, 0.0f);
    EXPECT_LE(mv.CarSpeed, 0.005f + std::max(c.speed, 0.0f) + 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MoveVehicleCreep,
                         ::testing::Values(CreepCase{"Positive", 3.0f, 1},
                                           CreepCase{"Zero", 0.0f, 1},
                                           CreepCase{"BackwardsTenSteps", -0.0475f, 10}),
                         [](const ::testing::TestParamInfo<CreepCase>& i) {
                             return std::string(i.param.name);
                         });

// A vehicle waiting switched off with GetHeavy: the rescue volume starts it
// once, and it lives 30.8 s from then.
TEST_F(MoveVehicleTest, SkyRescueStartsAWaitingVehicleOnce) {
    load_objects(R"(
        {"name": "Parked", "position": [0, 0.9, 0],
         "components": [{"type": "RigidBody", "use_gravity": false},
                        {"type": "BoxCollider", "size": [4, 1.8, 2]},
                        {"type": "MoveVehicle", "enabled": false, "Vehicle": true},
                        {"type": "GetHeavy"}]},
        {"name": "Rescue", "tag": "SkyRescue", "position": [0, 1, 40],
         "components": [{"type": "RigidBody", "is_kinematic": true},
                        {"type": "SphereCollider", "is_trigger": true, "radius": 5}]})");
    step(10);
    ObjectHandle parked = handle("Parked");
    MoveVehicle& mv = comp<MoveVehicle>("Parked");
    EXPECT_FALSE(mv.enabled());
    obj("Rescue")->set_position({0, 1, 0});
    step();  // the contact begins and switches the drive on
    EXPECT_TRUE(mv.enabled());
    step();  // its set-up runs before this step
    const double start = now();
    EXPECT_EQ(mv.CarSpeed, 3.0f);
    // A second rescue does nothing: switched off again, it stays off.
    obj("Rescue")->set_position({0, 1, 40});
    step();
    mv.set_enabled(false);
    obj("Rescue")->set_position(parked->position());
    step(3);
    EXPECT_FALSE(mv.enabled());
    mv.set_enabled(true);
    run_to(start + 30.7);
    EXPECT_TRUE(parked);
    run_to(start + 30.9);
    EXPECT_FALSE(parked);
}

}  // namespace
