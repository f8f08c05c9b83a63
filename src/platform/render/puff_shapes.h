// Small helpers shared by the components that draw puffs: a repeatable
// pseudo-random number per puff (the same every frame, so a puff keeps its
// place in the pattern) and colour blending.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math.h"

namespace engine::puffs {

// A number in [0, 1) fixed by (seed, index, channel).
inline float hash01(std::uint32_t seed, std::uint32_t index, std::uint32_t channel) {
    std::uint32_t h =
        seed * 0x9E3779B1u ^ (index + 0x7F4A7C15u) * 0x85EBCA77u ^ (channel + 1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

inline std::uint32_t name_seed(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

inline Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

inline float smooth(float e0, float e1, float x) {
    float t = (x - e0) / (e1 - e0);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return t * t * (3 - 2 * t);
}

}  // namespace engine::puffs
