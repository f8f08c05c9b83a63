// `tornado goals --json`: the tally categories and the level goals as the
// level generator reads them, with the game's spellings of fields and objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_tornado.h"

using nlohmann::json;

namespace {

// Runs the command and parses its output with exceptions turned off, so text that isn't JSON comes
// back as a discarded value instead of throwing. Each caller asserts on is_discarded() before it
// reads a key. The exit status is only an EXPECT, so parsing goes ahead even after a failed run.
json goals_json() {
    const auto r = testing_support::run_tornado("goals --json");
    EXPECT_EQ(r.status, 0) << r.out;
    return json::parse(r.out, nullptr, false);
}

TEST(GoalsCommand, PrintsTheCategoriesInTallyOrderWithTheirFieldsAndObjects) {
    const json j = goals_json();
    ASSERT_FALSE(j.is_discarded());
    const json& cats = j.at("categories");
    // Fatal, because the fixed indexes 2 and 6 below are only valid if the list has its full
    // length.
    ASSERT_EQ(cats.size(), 16u);
    std::vector<std::string> names;
    for (const json& c : cats) names.push_back(c.at("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"House", "Barn", "Shed", "fuelstation",
                                               "Windturbine", "SolarPanel", "Bus", "Truck", "Car",
                                               "StormChasers", "PowerLine", "Tracktor", "AirPlane",
                                               "Harvester", "Sheep", "Cows"}));
    // Whole objects are compared, so an extra, missing or renamed field fails here, while the
    // order of keys doesn't matter.
    EXPECT_EQ(cats[2], json::parse(R"({"name": "Shed", "flag": "Shed", "line_field": "Shedtext",
        "line_object": "siloText", "shown_field": "Shedtextbool", "suffix_field": "ShedEnterCopy",
        "tick_field": "Tick16shed", "tick_object": "TickAnimation8"})"));
    // A category without an object or tick prints null for it; leaving the key out would not
    // compare equal.
    EXPECT_EQ(cats[6], json::parse(R"({"name": "Bus", "flag": "Bus", "line_field": "Bustext",
        "line_object": null, "shown_field": "Bustextbool", "suffix_field": "BusEnterCopy",
        "tick_field": null, "tick_object": null})"));
    // The HUD order is separate from the tally order: fuelstation is fourth there but first here,
    // and Shed is third there but last here.
    EXPECT_EQ(j.at("hud_order").front(), "fuelstation");
    EXPECT_EQ(j.at("hud_order").back(), "Shed");
}

TEST(GoalsCommand, PrintsEachLevelsGoalsInCheckOrderAndItsClockRules) {
    const json j = goals_json();
    ASSERT_FALSE(j.is_discarded());
    const json& levels = j.at("levels");
    ASSERT_EQ(levels.size(), 12u);
    EXPECT_EQ(levels[0], json::parse(R"({"level": 1, "scene": "LEVEL1", "flag": "L1",
        "goals": [{"category": "House", "value": 3}, {"category": "Shed", "value": 2}],
        "count_up_clock": true, "goal_panel": true})"));
    // Array order is the check order, so a reordered goal fails. Comparing text works because
    // dump() writes each object's keys sorted, category before value.
    EXPECT_EQ(
        levels[10].at("goals").dump(),
        R"([{"category":"Shed","value":8},{"category":"fuelstation","value":3},{"category":"Windturbine","value":8},)"
        R"({"category":"Barn","value":16},{"category":"House","value":12}])");
    EXPECT_EQ(levels[11],
              json::parse(R"({"level": 12, "scene": "LEVEL12", "flag": "L12", "goals": [],
        "count_up_clock": false, "goal_panel": false})"));
}

}  // namespace
