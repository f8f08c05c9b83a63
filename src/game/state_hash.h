// A fingerprint of the state a run ends in: the clock, the scene, every rigid
// body's pose and velocities in scene order, and the mission tally. Two runs
// that went the same way give the same hash, so `tornado sim` prints it and a
// test pins it: any change to what a run does, or to its repeatability, shows.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

std::uint64_t state_hash(engine::Engine& eng);
// Sixteen lower-case hex digits.
std::string state_hash_text(std::uint64_t hash);
