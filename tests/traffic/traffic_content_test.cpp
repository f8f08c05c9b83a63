// The traffic templates as levels use them: vehicles drive along their right
// axis, meet each other and swerve without breaking, run over parked cars,
// wait for the tornado's rescue volume, and break into wrecks that score in
// the destruction volume.
#include "inhabitants/move_vehicle.h"
#include "mission/countdown.h"
#include "traffic/traffic_support.h"

using namespace engine;

namespace {

class TrafficContentTest : public traffic_test::Test {
  protected:
    void SetUp() override {
        Countdown::reset_all();
        load(traffic_test::fixture_scene("test_traffic_road"));
    }
    void TearDown() override { Countdown::reset_all(); }
};

TEST_F(TrafficContentTest, ACarDrivesAlongItsRightAxisAtItsDrawnSpeed) {
    step();
    const Vec3 p0 = obj("East")->position();
    const float speed = comp<MoveVehicle>("East").CarSpeed;
    EXPECT_GE(speed, 4.0f);
    EXPECT_LE(speed, 6.0f);
    step(25);
    const Vec3 d = obj("East")->position() - p0;
    EXPECT_NEAR(d.x, 25 * 0.02f * speed, 0.02f);
    EXPECT_NEAR(d.z, 0.0f, 1e-3f);
    EXPECT_NEAR(obj("East")->position().y, 0.0f, 1e-4f) << "it keeps the road's height";
}

TEST_F(TrafficContentTest, TwoCarsMeetingBumpAndSwerveWithoutBreaking) {
    MoveVehicle& east = comp<MoveVehicle>("East");
    MoveVehicle& west = comp<MoveVehicle>("West");
    for (int i = 0; i < 300 && !(east.turn && west.turn); ++i) step();
    EXPECT_TRUE(east.turn);
    EXPECT_TRUE(west.turn);
    step(50);
    EXPECT_TRUE(obj("East"));
    EXPECT_TRUE(obj("West"));
    EXPECT_EQ(count_named("BrokenTrafficCar"), 0u);
}

TEST_F(TrafficContentTest, ADrivingCarRunsOverAParkedOneAndDrivesOn) {
    ObjectHandle parked = handle("Parked");
    run_to(6.0);
    EXPECT_FALSE(parked);
    // One of the parked car's broken versions, whichever was drawn.
    EXPECT_EQ(count_named("BrokenCar") + count_named("BrokenCarFlipped") +
                  count_named("BrokenCarCrushed"),
              1u);
    EXPECT_EQ(Countdown::Car, 1.0f);
    EXPECT_TRUE(obj("Runner"));
    EXPECT_EQ(count_named("BrokenTrafficCar"), 0u);
}

TEST_F(TrafficContentTest, TheRescueVolumeStartsAWaitingCar) {
    step(20);
    const Vec3 p0 = obj("Waiting")->position();
    EXPECT_EQ(obj("Waiting")->position(), p0);
    obj("SkyRescue")->set_position({10, 1, -40});
    step(20);
    EXPECT_TRUE(comp<MoveVehicle>("Waiting").enabled());
    EXPECT_GT(obj("Waiting")->position().x, p0.x + 0.5f);
}

TEST_F(TrafficContentTest, TheDestructionVolumeBreaksATruckIntoAScoringWreck) {
    ObjectHandle lorry = handle("Lorry");
    step(5);
    obj("EXPLODE")->set_position(lorry->position() + Vec3(2, 1, 0));
    step(3);
    EXPECT_FALSE(lorry);
    EXPECT_EQ(count_named("BrokenTrafficTruck"), 1u);
    EXPECT_EQ(Countdown::Truck, 1.0f);
    EXPECT_EQ(Countdown::Damagescore, 45.0f);
}

}  // namespace
