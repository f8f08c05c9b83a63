/*
 * Holds the goals and clock rules of the levels in a table built on first use, and answers every
 * lookup from it. Goal names become pointers to tally categories while the table is built, so
 * later readers compare counters without searching by name. A scene name goes through level_number
 * first, and the number it gives can be passed to level_goals(int), where 0 yields null.
 */
#include "mission/level_goals.h"

#include <cctype>
#include <string>

namespace mission {

namespace {

// Names must match a tally category exactly, case included. For any other name tally_category
// returns null, and that null is stored in the goal as it is.
std::vector<Goal> goals(std::initializer_list<std::pair<std::string_view, float>> list) {
    std::vector<Goal> out;
    for (const auto& [name, value] : list) out.push_back({tally_category(name), value});
    return out;
}

using C = Countdown;

// The vector is const once built, so spans and pointers into it stay valid. Keep entries in number
// order without gaps, because level_goals(int) indexes by place and does not look at `number`.
const std::vector<LevelGoals>& table() {
    static const std::vector<LevelGoals> levels = {
        {1, &C::L1, goals({{"House", 3}, {"Shed", 2}})},
        {2, &C::L2, goals({{"House", 5}, {"Shed", 4}})},
        {3, &C::L3, goals({{"House", 6}, {"Car", 4}})},
        {4, &C::L4, goals({{"House", 6}, {"Car", 6}, {"Windturbine", 6}})},
        {5, &C::L5, goals({{"House", 6}, {"Shed", 6}, {"SolarPanel", 20}})},
        {6, &C::L6, goals({{"Windturbine", 6}, {"PowerLine", 6}, {"Car", 3}, {"SolarPanel", 20}})},
        {7, &C::L7, goals({{"Windturbine", 8}, {"PowerLine", 8}, {"Barn", 3}})},
        {8, &C::L8, goals({{"Windturbine", 8}, {"PowerLine", 3}})},
        {9, &C::L9,
         goals({{"Shed", 6},
                {"SolarPanel", 20},
                {"Windturbine", 6},
                {"PowerLine", 6},
                {"House", 6}})},
        {10, &C::L10, goals({{"PowerLine", 10}, {"SolarPanel", 10}})},
        {11, &C::L11,
         goals({{"Shed", 8}, {"fuelstation", 3}, {"Windturbine", 8}, {"Barn", 16}, {"House", 12}})},
        // Free roam: it ends by time-up, the finish line or leaving, and its
        // clock never counts up.
        {12, &C::L12, {}, false, false},
    };
    return levels;
}

}  // namespace

std::span<const LevelGoals> level_goals() {
    return table();
}

const LevelGoals* level_goals(int n) {
    const auto& t = table();
    // Level 12 is at index 11; 0 and 13 both give null.
    return n >= 1 && n <= static_cast<int>(t.size()) ? &t[static_cast<std::size_t>(n - 1)]
                                                     : nullptr;
}

int level_number(std::string_view scene_name) {
    const std::string_view prefix = "LEVEL";
    if (scene_name.size() <= prefix.size() || scene_name.substr(0, prefix.size()) != prefix)
        return 0;
    int n = 0;
    for (std::size_t i = prefix.size(); i < scene_name.size(); ++i) {
        // The cast matters: std::isdigit is undefined for a negative char, which a non-ASCII byte
        // can be.
        if (!std::isdigit(static_cast<unsigned char>(scene_name[i]))) return 0;
        n = n * 10 + (scene_name[i] - '0');
        // "LEVEL13" stops here. Leaving inside the loop also prevents overflow on a long run of
        // digits, as n is at most 12 before the next multiplication.
        if (n > static_cast<int>(table().size())) return 0;
    }
    // A leading zero is refused, so "LEVEL07" is not a second name for level 7.
    return scene_name[prefix.size()] == '0' ? 0 : n;
}

}  // namespace mission
