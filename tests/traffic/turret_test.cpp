// The anti-aircraft gun: its fire cadence (strictly past the cool-down, at
// most once a frame, at once after an idle run-up), the order and placement
// of a shot, losing its target whenever an enemy leaves; the pan's smooth
// tracking of players only; and the shells, which burst at every hit and
// never at their own gun.
#include <cmath>
#include <vector>

#include "defences/aabullets.h"
#include "defences/lookattag.h"
#include "defences/turretfire_aaa.h"
#include "platform/content/content.h"
#include "platform/physics/physics_components.h"
#include "traffic/traffic_support.h"

using namespace engine;
using traffic_test::json;

namespace {

// Length of one rendered frame in game time. Events are seen only at the end of a frame, so the
// time limits below allow one or two of these on top of the nominal value.
constexpr double kFrame = 1.0 / 60;

class TurretTest : public traffic_test::Test {
  protected:
    json scene = traffic_test::fixture_scene("test_defences_turret");
    void SetUp() override { load(scene); }
    TurretfireAAA& gun() { return comp<TurretfireAAA>("Gun"); }
    // Game times of the frames in which shells appeared, over `seconds`.
    std::vector<double> shot_times(double seconds) {
        std::vector<double> at;
        std::size_t shells = count_named("Shell");
        const double end = now() + seconds;
        while (now() < end - 1e-9) {
            frames(1);
            const std::size_t n = count_named("Shell");
            // Two shells in one frame would record the same time twice. The gap of 0 then fails
            // the cadence test's lower bound, which is how "at most once a frame" is checked.
            for (std::size_t i = shells; i < n; ++i) at.push_back(now());
            // Compared with the previous frame, not the start: shells are removed after 2 s, so
            // the count also falls.
            shells = n;
        }
        return at;
    }
};

TEST_F(TurretTest, FiresOncePerCoolDownStrictlyPastItWhileItHasATarget) {
    std::vector<double> at = shot_times(3.0);
    // Even at the slowest allowed pace the fifth shot comes at 0.533 + 4 x 0.517 = 2.6 s, inside
    // the 3 s watched.
    ASSERT_GE(at.size(), 5u);
    // The enemy is in range from the start and the timer starts at 0.
    EXPECT_GT(at[0], 0.5);
    EXPECT_LE(at[0], 0.5 + 2 * kFrame + 1e-6);
    for (std::size_t i = 1; i < at.size(); ++i) {
        EXPECT_GT(at[i] - at[i - 1], 0.5 - 1e-6);
        EXPECT_LE(at[i] - at[i - 1], 0.5 + kFrame + 1e-6);
    }
    EXPECT_EQ(count_named("Boom"), 0u) << "a shell burst on its own gun's barrel";
}

TEST_F(TurretTest, ATimerRunUpWhileIdleFiresInTheFirstFrameWithATarget) {
    obj("Enemy1")->set_position({0, 2, 60});
    run_to(2.0);
    EXPECT_EQ(count_named("Shell"), 0u);
    // The timer runs on without a target, so by now it is well past the 0.5 s cool-down.
    EXPECT_GT(gun().timer, 1.9f);
    obj("Enemy2")->set_position({0, 2, -6});
    while (!gun().mytarget) frames(1);
    // No frame runs between the loop's end and this count, so a shot even one frame late would
    // fail here.
    EXPECT_EQ(count_named("Shell"), 1u) << "the shot comes in the frame the target arrives";
}

TEST_F(TurretTest, AShotIsAnEffectACasingToTheRightAndAShellForwardInThatOrder) {
    while (count_named("Shell") == 0) frames(1);
    const double fired = now();
    SceneObject* flash = all_named("Flash").at(0);
    SceneObject* casing = all_named("Casing").at(0);
    SceneObject* shell = all_named("Shell").at(0);
    // Sequence numbers stand for the order of creation, which positions and times within one frame
    // could not show.
    EXPECT_LT(flash->sequence(), casing->sequence());
    EXPECT_LT(casing->sequence(), shell->sequence());
    SceneObject& g = *obj("Gun");
    EXPECT_EQ(flash->position(), g.position());
    EXPECT_LT(traffic_test::angle_between(flash->rotation(), g.rotation()), 1e-3f);
    EXPECT_LT(glm::length(casing->position() - obj("Port")->position()), 0.05f);
    EXPECT_LT(glm::length(shell->position() - g.position()), 0.5f);
    // The gun faces +x: forward for the shell, its right axis (-z) for the casing.
    const Vec3 vs = shell->get_component<RigidBody>()->velocity();
    const Vec3 vc = casing->get_component<RigidBody>()->velocity();
    EXPECT_NEAR(vs.x, 20, 1e-3);
    EXPECT_NEAR(vs.z, 0, 1e-3);
    EXPECT_NEAR(vc.z, -3, 1e-3);
    EXPECT_NEAR(vc.x, 0, 1e-3);
    // Handles, because the raw pointers must not be used once the objects are removed; a handle
    // then tests false.
    ObjectHandle f = flash->handle(), s = shell->handle();
    run_to(fired + 1.95);
    EXPECT_TRUE(s);
    run_to(fired + 2.05);
    EXPECT_FALSE(s) << "a shell lives 2 s";
    run_to(fired + 4.95);
    EXPECT_TRUE(f);
    run_to(fired + 5.05);
    EXPECT_FALSE(f) << "the firing effect goes 5 s after its shot";
}

TEST_F(TurretTest, AMissingCasingLeavesTheRestOfTheShot) {
    json s = traffic_test::fixture_scene("test_defences_turret");
    // Relies on the gun component being the first in the fixture's list.
    traffic_test::object_in(s, "Gun")->at("components")[0].erase("emptyshell");
    load(s);
    // Room for exactly two shots: the second comes by about 1.05 s, the third not before 1.5 s.
    run_to(1.2);
    EXPECT_EQ(count_named("Shell"), 2u);
    EXPECT_EQ(count_named("Flash"), 2u);
    EXPECT_EQ(count_named("Casing"), 0u);
}

TEST_F(TurretTest, AnyEnemyLeavingClearsTheTargetForOneStep) {
    obj("Enemy2")->set_position({0, 2, -6});
    step(3);
    ASSERT_TRUE(gun().mytarget);
    // The other one leaves, whichever the gun was aiming at.
    obj("Enemy1")->set_position({0, 2, 60});
    step();
    EXPECT_FALSE(gun().mytarget);
    // Enemy2 is still in range, so the next step picks it up again.
    step();
    EXPECT_EQ(gun().mytarget.get(), obj("Enemy2"));
    obj("Enemy2")->set_position({0, 2, 60});
    step();
    EXPECT_FALSE(gun().mytarget);
    step(5);
    EXPECT_FALSE(gun().mytarget);
}

TEST_F(TurretTest, APanSlerpsTowardsAPlayerClosingDtTimesPoint4OfTheGapEachFrame) {
    SceneObject& pan = *obj("Pan");
    const Quat start = pan.rotation();
    obj("Player1")->set_position({10, 12, 100});
    while (!comp<lookattag>("Turret").tracked()) frames(1);
    const Quat wanted = look_rotation(Vec3(10, 10, 0));
    // Measured after tracking has begun, since the pan may already have turned in that frame.
    const float gap0 = traffic_test::angle_between(pan.rotation(), wanted);
    EXPECT_GT(traffic_test::angle_between(start, wanted), 90.0f);
    frames(150);  // 2.5 s
    const float gap = traffic_test::angle_between(pan.rotation(), wanted);
    // Each frame keeps 1 - 0.4/60 = 0.9933 of the gap, so 150 frames leave about 0.367 of it.
    EXPECT_NEAR(gap / gap0, std::pow(1.0 - kFrame * 0.4, 150), 0.01);
    frames(3000);
    EXPECT_LT(traffic_test::angle_between(pan.rotation(), wanted), 0.1f) << "yaw and pitch alike";
}

TEST_F(TurretTest, APanTracksOnlyPlayersAndKeepsItsTargetWhenSomethingElseLeaves) {
    SceneObject& pan = *obj("Pan");
    const Quat start = pan.rotation();
    obj("Enemy2")->set_position({5, 2, 100});
    obj("Bystander")->set_position({-5, 2, 100});
    frames(60);
    // Exact equality: not even a tiny turn is allowed.
    EXPECT_EQ(pan.rotation(), start) << "enemies are the gun's, not the pan's";
    obj("Player1")->set_position({10, 12, 100});
    frames(30);
    ASSERT_EQ(comp<lookattag>("Turret").tracked(), obj("Player1"));
    // Unlike the gun, which drops its target when any enemy leaves, the pan must hold on to its
    // player here.
    obj("Bystander")->set_position({100, 2, 130});
    step(2);
    EXPECT_EQ(comp<lookattag>("Turret").tracked(), obj("Player1"));
    obj("Player1")->set_position({100, 12, 100});
    step(2);
    EXPECT_EQ(comp<lookattag>("Turret").tracked(), nullptr);
    const Quat reached = pan.rotation();
    frames(60);
    EXPECT_EQ(pan.rotation(), reached) << "it keeps the rotation it reached";
}

TEST_F(TurretTest, AShellBurstsAtEveryHitAndFliesOn) {
    ContentErrors errors;
    const ObjectDef* def = eng->content().template_def("test_trf_shell", errors);
    ASSERT_TRUE(def);
    // Made straight from its template, far from the gun, so the only bursts counted are this
    // shell's.
    SceneObject* shell = eng->scene()->instantiate(*def, {0, 2, 200}, identity_rotation());
    ObjectHandle h = shell->handle();
    shell->get_component<RigidBody>()->set_velocity({20, 0, 0});
    while (count_named("Boom") == 0 && now() < 1.0) frames(1);
    ASSERT_EQ(count_named("Boom"), 1u) << "no burst at the first wall";
    EXPECT_TRUE(h) << "a hit does not remove the shell";
    // The second wall is brought to the shell, which forces a new contact wherever the first hit
    // has sent it.
    obj("Wall2")->set_position(h->position());
    step(3);
    EXPECT_EQ(count_named("Boom"), 2u);
}

// A shell that comes to rest flush against a wall (zero distance) has hit it
// as surely as one that sinks in: at every speed and offset it bursts once.
TEST_F(TurretTest, AShellBurstsOnceWhateverItsSpeedOrTheWallsOffset) {
    ContentErrors errors;
    const ObjectDef* def = eng->content().template_def("test_trf_shell", errors);
    ASSERT_TRUE(def);
    const Vec3 wall = obj("Wall1")->position();
    for (float speed : {3.0f, 5.0f, 7.0f, 14.0f})
        for (float offset : {-0.05f, 0.0f, 0.05f}) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", offset " << offset);
            load(scene);
            obj("Wall1")->set_position(wall + Vec3(offset, 0, 0));
            SceneObject* shell = eng->scene()->instantiate(*def, {0, 2, 200}, identity_rotation());
            shell->get_component<RigidBody>()->set_velocity({speed, 0, 0});
            // Bursts live 1 s: count each as it appears, just short of the shell's 2 s.
            std::size_t bursts = 0, live = 0;
            for (int f = 0; f < 118; ++f) {
                frames(1);
                const std::size_t n = count_named("Boom");
                bursts += n > live ? n - live : 0;
                live = n;
            }
            EXPECT_EQ(bursts, 1u);
        }
}

}  // namespace
