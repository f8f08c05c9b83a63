// What each level's mission controller asks for: the goals of LEVEL1 …
// LEVEL12 in the order the controller checks them. The linter and the
// autopilot read them from here.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct LevelGoal {
    std::string counter;  // the tally counter, as AddPoints names its flag ("House", "Car", …)
    float value = 0;
};

// Goals of level `n` (1 … 12); empty for level 12 and for any other number.
const std::vector<LevelGoal>& level_goals(int n);

// 7 for "LEVEL7"; 0 when the name is not a level scene.
int level_number(const std::string& scene_name);

}  // namespace tools
