// The twelve levels as the mission controller runs them, in one table: the
// flag that picks each, its goals in the order the controller checks them,
// and its clock rules. The controller, lint, the autopilot and the level
// generator (through `tornado goals --json`) read it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "mission/tally_categories.h"

namespace mission {

struct Goal {
    const TallyCategory* category;
    float value;  // met while the counter is at least this
};

struct LevelGoals {
    std::int32_t number;      // n of the scene "LEVELn"; its completion writes "Levelunlock" = n
    bool Countdown::*flag;    // the controller's switch for this level (L1 … L12)
    std::vector<Goal> goals;  // in check order; a level without goals is never completed
    // The clock: whether a counting-up clock (Normaltimer) runs, and whether
    // the goal panel stays on. Level 12 is free roam: neither.
    bool count_up_clock = true;
    bool goal_panel = true;
};

// LEVEL1 … LEVEL12 in order.
std::span<const LevelGoals> level_goals();
// Level n (1 … 12), or null.
const LevelGoals* level_goals(int n);

// 7 for "LEVEL7"; 0 when the name is not a level scene.
int level_number(std::string_view scene_name);

}  // namespace mission
