// Vehicles and aircraft with a MoveVehicle leave the level on their own (30.8 s
// after a vehicle starts, 50 s after an aircraft does): a level must meet its
// goals without counting them.
#pragma once

#include <string>
#include <vector>

#include "platform/content/compiled.h"

namespace tools {

// Reports each goal of LEVELn (n = `level`) that the level meets only by
// counting breakables that vanish. Appends "FILE:POINTER: what" to `out`.
void lint_vanishing_vehicles(const engine::SceneDef& scene, int level, std::vector<std::string>& out);

}  // namespace tools
