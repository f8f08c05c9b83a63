// Vector and rotation maths in the game's frame: +X right, +Y up, +Z forward
// (left-handed), angles in degrees at the API.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colour with components in 0..1, alpha included.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color from_bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat identity_rotation() {
    return Quat(1, 0, 0, 0);
}

// Turn of `degrees` about `axis`; positive is clockwise looking along the axis,
// so a positive turn about up turns right.
inline Quat angle_axis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return identity_rotation();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

// Euler angles in degrees as level content writes them: roll about Z first,
// then pitch about X, then yaw about Y.
Quat euler_degrees(Vec3 e);
Vec3 to_euler_degrees(Quat q);

// Rotation whose forward (+Z) looks along `direction`, keeping world up as up.
// Identity for a zero direction; behaviours turning towards something use the
// two below, which keep the rotation they have instead.
Quat look_rotation(Vec3 direction, Vec3 up = kUp);

// Shorter than this, a direction has no heading to turn to (a micrometre).
inline constexpr float kMinDirection = 1e-6f;
// The look rotation along `direction`, or `current` when the direction is
// (nearly) zero: a thing standing on its target keeps its turn.
Quat look_towards(Quat current, Vec3 direction);
// Yaw only: the upright look rotation along (d.x, 0, d.z); `current` when the
// direction is (nearly) straight up or down.
Quat yaw_towards(Quat current, Vec3 direction);

// Normalised linear blend along the shorter way.
Quat nlerp(Quat a, Quat b, float t);
// Spherical blend.
Quat slerp(Quat a, Quat b, float t);

enum class Blend { Linear, Spherical };  // nlerp or slerp
// Blends `from` towards `to` by `fraction`, held to 0..1 (a long frame never
// turns past the target).
Quat blend_towards(Quat from, Quat to, float fraction, Blend blend = Blend::Linear);

inline Mat4 compose(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

}  // namespace engine
