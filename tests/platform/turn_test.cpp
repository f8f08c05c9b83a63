// Turning towards things, as steering units, animals, turrets and rockets do:
// the wanted rotation towards a point, in full or in yaw only, and blends
// towards it. A point with no direction leaves the rotation as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "support/test_engine.h"

using namespace engine;
using testing_support::load_inline_scene;
using testing_support::make_engine;

namespace {

// The angle of the turn from a to b, whichever sign either quaternion has.
float degrees_between(Quat a, Quat b) {
    Quat d = glm::inverse(a) * b;
    return glm::degrees(2 * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

struct Turning : ::testing::Test {
    std::unique_ptr<Engine> eng = make_engine();
    SceneObject* unit = nullptr;
    const Quat start = euler_degrees(Vec3(10, 30, 5));
    void SetUp() override {
        // Under a turned parent, so world and local rotations differ.
        ASSERT_TRUE(load_inline_scene(*eng, "turning", R"({"objects": [
            {"name": "Carrier", "position": [5, 1, 0], "rotation": [0, 60, 0],
             "children": [{"name": "Unit", "position": [0, 0, 2]}]}]})"));
        unit = eng->scene()->find("Unit");
        ASSERT_NE(unit, nullptr);
        unit->set_rotation(start);
    }
};

struct NoDirectionCase {
    const char* name;
    Vec3 offset;  // from the unit to the point
    bool yaw_only;
};

[[maybe_unused]] void PrintTo(const NoDirectionCase& c, std::ostream* os) {
    *os << c.name;
}

class TurningWithoutDirection : public Turning,
                                public ::testing::WithParamInterface<NoDirectionCase> {};

TEST_P(TurningWithoutDirection, KeepsTheRotation) {
    const NoDirectionCase& c = GetParam();
    const Vec3 point = unit->position() + c.offset;
    const Quat wanted = c.yaw_only ? unit->yaw_rotation_to(point) : unit->look_rotation_to(point);
    EXPECT_LT(degrees_between(wanted, start), 1e-3f);
    unit->turn_towards(wanted, 0.5f);
    EXPECT_LT(degrees_between(unit->rotation(), start), 1e-3f);
    if (!c.yaw_only) {
        unit->look_at(point);
        EXPECT_LT(degrees_between(unit->rotation(), start), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, TurningWithoutDirection,
    ::testing::Values(NoDirectionCase{"OnItself", Vec3(0), false},
                      NoDirectionCase{"TooCloseToHaveADirection", Vec3(3e-7f, 0, -2e-7f), false},
                      NoDirectionCase{"YawOnItself", Vec3(0), true},
                      NoDirectionCase{"YawStraightAbove", Vec3(0, 40, 0), true},
                      NoDirectionCase{"YawStraightBelow", Vec3(0, -3, 0), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Turning, LookAtAPointIsTheLookRotationAsBefore) {
    const Vec3 point = unit->position() + Vec3(-3, 4, 7);
    unit->look_at(point);
    EXPECT_LT(degrees_between(unit->rotation(), look_rotation(Vec3(-3, 4, 7))), 1e-3f);
    EXPECT_NEAR(glm::dot(unit->forward(), glm::normalize(Vec3(-3, 4, 7))), 1, 1e-5);
    EXPECT_NEAR(unit->right().y, 0, 1e-5);  // world up kept: no roll
    EXPECT_LT(degrees_between(unit->look_rotation_to(point), unit->rotation()), 1e-3f);
}

TEST_F(Turning, YawOnlyStaysUprightAndFacesThePointAcrossTheGround) {
    const Quat wanted = unit->yaw_rotation_to(unit->position() + Vec3(4, 9, 4));
    unit->set_rotation(wanted);
    EXPECT_NEAR(unit->up().y, 1, 1e-5);
    EXPECT_NEAR(unit->forward().x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(unit->forward().z, std::sqrt(0.5f), 1e-5);
}

struct BlendCase {
    const char* name;
    float fraction;
    Blend blend;
    float expect_degrees;  // left between the unit and the target afterwards
};

[[maybe_unused]] void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

class TurningPartWay : public Turning, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(TurningPartWay, ClosesItsShareOfTheGap) {
    const BlendCase& c = GetParam();
    const Quat from = angle_axis(10, kUp), target = angle_axis(90, kUp);
    unit->set_rotation(from);
    // The same rotation written the other way round: the blend still takes the short way.
    unit->turn_towards(-target, c.fraction, c.blend);
    EXPECT_NEAR(degrees_between(unit->rotation(), target), c.expect_degrees, 0.05f);
    EXPECT_NEAR(unit->up().y, 1, 1e-5);  // a turn about up stays about up
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, TurningPartWay,
    ::testing::Values(
        BlendCase{"NoneLinear", 0.0f, Blend::Linear, 80},
        BlendCase{"HalfSpherical", 0.5f, Blend::Spherical, 40},
        BlendCase{"QuarterSpherical", 0.25f, Blend::Spherical, 60},
        // A normalised linear blend turns a little less than its share off the middle.
        BlendCase{"HalfLinear", 0.5f, Blend::Linear, 40},
        BlendCase{"QuarterLinear", 0.25f, Blend::Linear, 60.63f},
        BlendCase{"AllLinear", 1.0f, Blend::Linear, 0},
        BlendCase{"PastTheTargetIsHeldAtIt", 3.0f, Blend::Spherical, 0},
        BlendCase{"BelowZeroIsHeldAtZero", -1.0f, Blend::Linear, 80}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
