// The engine's one random source, seeded from the command line or the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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
    // Index of one of `count` entries, uniform, one draw of range_int(0, count)
    // each time; -1 and no draw for an empty list.
    int pick_index(std::size_t count);

  private:
    std::mt19937_64 gen_;
};

// One entry of a designer list (templates, clips, texts), picked anew at each
// use; nullptr for an empty list, never an index into it.
template <class List>
auto pick_one(Random& random, const List& list) -> decltype(std::data(list)) {
    int i = random.pick_index(std::size(list));
    return i < 0 ? nullptr : std::data(list) + i;
}

}  // namespace engine
