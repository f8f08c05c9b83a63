#include "platform/random.h"

namespace engine {

int Random::range_int(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = gen_();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

int Random::pick_index(std::size_t count) {
    if (count == 0) return -1;
    return range_int(0, static_cast<int>(count));
}

float Random::range_float(float min, float max) {
    if (!(max > min)) return min;
    // 24 random bits over [0, 2^24] inclusive, so both bounds can come up.
    std::uint64_t r = gen_() % ((1u << 24) + 1);
    float t = static_cast<float>(r) / static_cast<float>(1u << 24);
    float v = min + (max - min) * t;
    return v > max ? max : v;
}

}  // namespace engine
