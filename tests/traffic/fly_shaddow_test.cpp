// Helicopter shadows: the search for the nearest "Heli" every 0.4 s (strictly
// nearer wins, ties go to scene order), following a given object, the flat
// placement at height 0.9, the two orientations, and removal when the target
// is gone or a "DeleteShaddow" volume is met.
#include "inhabitants/fly_shaddow.h"

#include <cmath>

#include "traffic/traffic_support.h"

using namespace engine;

namespace {

class FlyShaddowTest : public traffic_test::Test {
  protected:
    void SetUp() override { load(traffic_test::fixture_scene("test_traffic_shadows")); }
    SceneObject* shadowed(const char* name) { return comp<FlyShaddow>(name).shadowed(); }
};

TEST_F(FlyShaddowTest, OfTwoEquallyNearHelicoptersTheFirstInSceneOrderWins) {
    frames(1);
    EXPECT_EQ(shadowed("Closest"), obj("HeliA"));
    EXPECT_EQ(shadowed("Fixed"), obj("HeliA"));
}

TEST_F(FlyShaddowTest, SearchesAgainEvery0Point4SecondsAndOnlyAStrictlyNearerOneWins) {
    frames(1);
    // HeliB comes to exactly where HeliA is: a tie, and HeliA stays first.
    obj("HeliB")->set_position({10, 30, 0});
    frames(30);
    EXPECT_EQ(shadowed("Closest"), obj("HeliA"));
    // The shadow stands under its target, so another is nearer only when lower.
    // Nearer now, but the next search is up to 0.4 s away.
    const double moved = now();
    obj("HeliB")->set_position({10, 10, 1});
    double switched = -1;
    for (int i = 0; i < 40 && switched < 0; ++i) {
        frames(1);
        if (shadowed("Closest") == obj("HeliB")) switched = now();
    }
    ASSERT_GT(switched, 0) << "never switched to the nearer helicopter";
    EXPECT_LE(switched - moved, 0.4 + 1.0 / 60 + 1e-6);
    // Searches are 0.4 s apart: HeliA comes nearer right after one.
    obj("HeliA")->set_position({10, 5, 1});
    int frames_to_switch = 0;
    while (shadowed("Closest") != obj("HeliA") && frames_to_switch < 40) {
        frames(1);
        ++frames_to_switch;
    }
    EXPECT_GE(frames_to_switch, 23);
    EXPECT_LE(frames_to_switch, 25);
}

TEST_F(FlyShaddowTest, LiesFlatAt0Point9UnderItsTargetTurnedWithItsHeading) {
    frames(1);
    SceneObject& s = *obj("Closest");
    EXPECT_NEAR(s.position().x, 10, 1e-4);
    EXPECT_NEAR(s.position().y, 0.9f, 1e-6);
    EXPECT_NEAR(s.position().z, 0, 1e-4);
    // HeliA heads along +x: forward points along (1, 90, 0), nearly straight up.
    const Vec3 f = s.forward();
    EXPECT_NEAR(glm::dot(f, glm::normalize(Vec3(1, 90, 0))), 1.0f, 1e-5);
    // Its right axis lies across the ground along the helicopter's own right.
    EXPECT_NEAR(glm::dot(s.right(), obj("HeliA")->right()), 1.0f, 1e-4);
}

TEST_F(FlyShaddowTest, DontturnWinsAndGivesTheSameOrientationForEveryHeading) {
    frames(1);
    const Quat upright = angle_axis(-90, kRight);
    EXPECT_LT(traffic_test::angle_between(obj("Fixed")->rotation(), upright), 1e-2f);
    EXPECT_NEAR(glm::dot(obj("Fixed")->forward(), kUp), 1.0f, 1e-6);
    obj("HeliA")->set_rotation(angle_axis(-120, kUp));
    frames(30);
    EXPECT_LT(traffic_test::angle_between(obj("Fixed")->rotation(), upright), 1e-2f);
    EXPECT_NEAR(obj("Fixed")->position().x, 10, 1e-4);
}

TEST_F(FlyShaddowTest, WithNeitherFlagItStaysWhereItIs) {
    const Vec3 p = obj("Still")->position();
    const Quat r = obj("Still")->rotation();
    frames(30);
    EXPECT_EQ(obj("Still")->position(), p);
    EXPECT_EQ(obj("Still")->rotation(), r);
    EXPECT_EQ(shadowed("Still"), obj("HeliA"));
}

TEST_F(FlyShaddowTest, FollowsItsGivenObjectWhateverIsNearer) {
    frames(2);
    EXPECT_EQ(shadowed("Follower"), obj("HeliFar"));
    EXPECT_NEAR(obj("Follower")->position().z, 300, 1e-3);
    EXPECT_NEAR(obj("Follower")->position().y, 0.9f, 1e-6);
}

TEST_F(FlyShaddowTest, GoesWhenItsTargetIsRemoved) {
    frames(2);
    ObjectHandle closest = handle("Closest"), follower = handle("Follower");
    eng->scene()->remove(*obj("HeliFar"));
    frames(2);
    EXPECT_FALSE(follower);
    EXPECT_TRUE(closest);
    eng->scene()->remove(*obj("HeliA"));
    eng->scene()->remove(*obj("HeliB"));
    frames(2);
    // No helicopter is left to find: the last target is gone and so is the shadow.
    EXPECT_FALSE(closest);
}

TEST_F(FlyShaddowTest, ADeleteShaddowVolumeRemovesIt) {
    step(2);
    ObjectHandle caught = handle("Caught");
    ASSERT_TRUE(caught);
    obj("HeliFar")->set_position({0, 40, -200});  // over the volume: the shadow follows
    step(3);
    EXPECT_FALSE(caught);
}

class FlyShaddowAlone : public traffic_test::Test {};

TEST_F(FlyShaddowAlone, ASearchingShadowInASceneWithoutHelicoptersGoesInItsFirstFrame) {
    load_objects(R"({"name": "Lonely", "components": [{"type": "FlyShaddow", "Findclosest": true}]},
                    {"name": "Given", "components": [{"type": "FlyShaddow", "Findclosest": true,
                                                      "FollowParent": true, "FollowT": "Pole"}]},
                    {"name": "Pole", "position": [3, 10, 3]})");
    ObjectHandle lonely = handle("Lonely"), given = handle("Given");
    frames(1);
    EXPECT_FALSE(lonely);
    EXPECT_TRUE(given) << "FollowParent gives it a target";
}

}  // namespace
