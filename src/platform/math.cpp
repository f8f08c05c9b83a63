/*
 * Turns Euler angles and directions into quaternions and back, and blends between rotations. The
 * turning helpers all end in look_rotation(), after dealing with directions too short to follow.
 */
#include "platform/math.h"

#include <cmath>

namespace engine {

Quat euler_degrees(Vec3 e) {
    Quat yaw = glm::angleAxis(glm::radians(e.y), kUp);
    Quat pitch = glm::angleAxis(glm::radians(e.x), kRight);
    Quat roll = glm::angleAxis(glm::radians(e.z), kForward);
    return yaw * pitch * roll;
}

Vec3 to_euler_degrees(Quat q) {
    // Inverse of yaw * pitch * roll.
    Mat4 m = glm::mat4_cast(q);
    // The y of the rotated forward axis is -sin(pitch). Rounding can push it just past 1, where
    // asin gives NaN, hence the clamp.
    float sp = -m[2][1];
    sp = glm::clamp(sp, -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw, roll;
    // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and cannot
    // be told apart, so yaw takes the whole turn and roll is 0.
    if (std::abs(sp) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return glm::degrees(Vec3(pitch, yaw, roll));
}

Quat look_rotation(Vec3 direction, Vec3 up) {
    float len = glm::length(direction);
    if (len < 1e-12f) return identity_rotation();
    Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any right axis.
        r = glm::cross(kForward, f);
        if (glm::length(r) < 1e-6f) r = kRight;
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quat look_towards(Quat current, Vec3 direction) {
    if (glm::length(direction) < kMinDirection) return current;
    return look_rotation(direction);
}

Quat yaw_towards(Quat current, Vec3 direction) {
    return look_towards(current, Vec3(direction.x, 0, direction.z));
}

Quat nlerp(Quat a, Quat b, float t) {
    // q and -q are the same rotation; flipping one takes the shorter way and keeps opposite values
    // from cancelling to a zero length.
    if (glm::dot(a, b) < 0) b = -b;
    Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
           a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

Quat slerp(Quat a, Quat b, float t) {
    return glm::slerp(a, b, t);
}

Quat blend_towards(Quat from, Quat to, float fraction, Blend blend) {
    float t = glm::clamp(fraction, 0.0f, 1.0f);
    return blend == Blend::Spherical ? slerp(from, to, t) : nlerp(from, to, t);
}

}  // namespace engine
