// The sixteen categories of the mission tally in one table: the counter each
// adds to, the point-source flag that adds to it, and the HUD line and tick
// mark through which the mission controller shows it. The controller,
// AddPoints, the reported figures, lint, the autopilot and the level generator
// (through `tornado goals --json`) all read it; the game's own spellings of
// the counters and fields stay as content knows them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mission/add_points.h"
#include "mission/countdown.h"

namespace mission {

struct TallyCategory {
    // The counter's name: the static of Countdown, the AddPoints flag and the
    // reported figure are all spelled so ("House", "fuelstation", …).
    std::string_view name;
    float* counter;
    bool AddPoints::*flag;
    // The HUD line: its label (looked up by `line_name` on creation; the
    // designer sets it where that is empty), the switch that shows it, the
    // text written after the count, and where it comes in the order the
    // controller writes the lines.
    engine::ObjectHandle Countdown::*line;
    std::string_view line_name;
    bool Countdown::*shown;
    std::string Countdown::*suffix;
    int hud_position;
    // The tick mark switched on while a goal of this category is met, looked
    // up by `tick_name`; categories no goal names have none.
    engine::ObjectHandle Countdown::*tick = nullptr;
    std::string_view tick_name = {};
};

// All sixteen, in the tally's own order (the order the figures report them).
std::span<const TallyCategory> tally_categories();
// The category of that name, or null.
const TallyCategory* tally_category(std::string_view name);
// The categories in the order the controller writes their HUD lines.
const std::vector<const TallyCategory*>& hud_line_order();

}  // namespace mission
