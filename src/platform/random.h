// The engine's one random source, seeded from the command line or the clock.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Uniform integer in [min, max); min when the range is empty.
    int range_int(int min, int max_exclusive);
    // Uniform float in [min, max], both bounds included; min when max <= min.
    float range_float(float min, float max);
    std::uint32_t next_u32() { return static_cast<std::uint32_t>(gen_()); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
