// The inhabitants' own templates at work in the demo scene: people, cows and
// sheep with moving limbs, and the liner from its first iceberg to its
// lifeboats on the water; and the scene run headless from the command line.
#include <gtest/gtest.h>

#include "inhabitants/footmove.h"
#include "inhabitants_support.h"
#include "support/run_tornado.h"
#include "support/test_engine.h"

using namespace engine;
using namespace inhabitants_test;

namespace {

// Runs the demo scene through chosen game times and checks what is then active, present or turned.
// Each fixture test gets a fresh engine with the scene loaded, takes handles or pointers to its
// objects and advances the clock with run, whose callback samples motion every frame. The last
// test needs no fixture: it starts the program itself from the command line and reads its exit
// status and text.
struct DemoScene : ::testing::Test {
    std::unique_ptr<Engine> eng = testing_support::make_engine();
    void SetUp() override { ASSERT_TRUE(eng->load_scene_now("demo_inhabitants")); }
};

TEST_F(DemoScene, TheLinerStrikesItsIcebergAndPutsFourBoatsOnTheWater) {
    SceneObject* liner = first_named(*eng, "Liner");
    // Taken as handles because a handle tests false once its object is gone, which the later
    // checks rely on.
    ObjectHandle afloat = liner->child("Afloat")->handle();
    ObjectHandle sinking = liner->child("Sinking")->handle();
    std::vector<ObjectHandle> hanging;
    for (int i = 1; i <= 4; ++i)
        hanging.push_back(sinking->child("Davit" + std::to_string(i))->handle());
    ASSERT_FALSE(sinking->active_self());
    // The runs add up: the checks fall at 2.5, 4.5, 10.5 and 18.5 s, so the strike must come
    // between the first two.
    run(*eng, 2.5);
    EXPECT_TRUE(afloat->active_self()) << "it sails on until the iceberg";
    run(*eng, 2.0);
    EXPECT_TRUE(sinking->active_self()) << "the iceberg switched the sinking ship on";
    EXPECT_FALSE(afloat->active_self()) << "and it took the sailing one's place";
    run(*eng, 6.0);
    for (const ObjectHandle& h : hanging)
        EXPECT_FALSE(h) << "a released boat takes each hanging boat's place";
    EXPECT_EQ(count_named(*eng, "SailingLifeboat"), 4u);
    run(*eng, 8.0);
    EXPECT_FALSE(sinking->active_self()) << "gone under";
    EXPECT_EQ(count_named(*eng, "SailingLifeboat"), 4u);
}

TEST_F(DemoScene, LimbsSwingAndCowsFaceTheTornadoTheyFlee) {
    SceneObject* villager = first_named(*eng, "Villager");
    SceneObject* leg = villager->child("Body")->child("LegL");
    SceneObject* cow = first_named(*eng, "LivingCow");
    SceneObject* cow_leg = cow->child("Body")->child("Leg0");
    // The extremes start beyond any angle, so the first sample replaces both.
    float leg_min = 1e9f, leg_max = -1e9f, cow_min = 1e9f, cow_max = -1e9f;
    run(*eng, 2.0, [&] {
        const float a = to_euler_degrees(leg->local_rotation()).z,
                    b = to_euler_degrees(cow_leg->local_rotation()).x;
        leg_min = std::min(leg_min, a), leg_max = std::max(leg_max, a);
        cow_min = std::min(cow_min, b), cow_max = std::max(cow_max, b);
    });
    EXPECT_GT(leg_max - leg_min, 40.0f) << "a person's legs swing";
    EXPECT_GT(cow_max - cow_min, 30.0f) << "a cow's legs trot";
    // The herd stands within the tornado's volume at the start: it flees.
    run(*eng, 8.0);
    SceneObject* marks = first_named(*eng, "ParticalsGroundmarksF2");
    EXPECT_TRUE(cow->get_component<Footmove>()->TEST);
    // A dot product above 0.8 means the cow's heading lies within about 37 degrees of the line to
    // the ground marks.
    EXPECT_GT(glm::dot(cow->forward(), glm::normalize(marks->position() - cow->position())), 0.8f);
}

TEST(DemoHeadless, PeopleCowsAndTheSinkingLinerRunCleanUnderTheSanitizers) {
    // Joining stderr to the output lets the searches below see sanitizer reports, which go to
    // stderr by default.
    auto r = testing_support::run_tornado("sim demo_inhabitants --seconds 40 --prefs :memory: " +
                                          testing_support::fixtures() + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("runtime error"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out;
    // Searches that find nothing would also pass on empty output, so this asks for proof that the
    // run reached its end.
    EXPECT_NE(r.out.find("end in demo_inhabitants"), std::string::npos) << r.out;
}

}  // namespace
