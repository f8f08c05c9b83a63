/*
 * Keeps a fixed goal table indexed by level number and turns a scene name into that number, so the
 * result of level_number can go straight into level_goals. A name that is no level gives 0, which
 * yields an empty list rather than a failure.
 */
#include "tools/level_goals.h"

#include <cctype>

namespace tools {

const std::vector<LevelGoal>& level_goals(int n) {
    static const std::vector<std::vector<LevelGoal>> table = {
        {},
        {{"House", 3}, {"Shed", 2}},
        {{"House", 5}, {"Shed", 4}},
        {{"House", 6}, {"Car", 4}},
        {{"House", 6}, {"Car", 6}, {"Windturbine", 6}},
        {{"House", 6}, {"Shed", 6}, {"SolarPanel", 20}},
        {{"Windturbine", 6}, {"PowerLine", 6}, {"Car", 3}, {"SolarPanel", 20}},
        {{"Windturbine", 8}, {"PowerLine", 8}, {"Barn", 3}},
        {{"Windturbine", 8}, {"PowerLine", 3}},
        {{"Shed", 6}, {"SolarPanel", 20}, {"Windturbine", 6}, {"PowerLine", 6}, {"House", 6}},
        {{"PowerLine", 10}, {"SolarPanel", 10}},
        {{"Shed", 8}, {"fuelstation", 3}, {"Windturbine", 8}, {"Barn", 16}, {"House", 12}},
        {},  // level 12 is free roam: no goals
    };
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<LevelGoal> none;
    return n >= 1 && n <= 12 ? table[static_cast<std::size_t>(n)] : none;
}

int level_number(const std::string& scene_name) {
    const std::string prefix = "LEVEL";
    if (scene_name.size() <= prefix.size() || scene_name.compare(0, prefix.size(), prefix) != 0) return 0;
    int n = 0;
    for (std::size_t i = prefix.size(); i < scene_name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(scene_name[i]))) return 0;
        n = n * 10 + (scene_name[i] - '0');
        // Tested after each digit, so a long run of digits is refused before n can overflow.
        if (n > 12) return 0;
    }
    // LEVEL07 adds up to 7 but is refused here.
    return scene_name[prefix.size()] == '0' ? 0 : n;
}

}  // namespace tools
