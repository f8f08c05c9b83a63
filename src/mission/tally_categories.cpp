/*
 * Keeps one constant row per category and hands the rows out in three ways: the whole table in
 * reporting order, one row by name, and a list of row pointers sorted for the HUD. The accessors
 * copy no row, so pointers obtained through different ones can be compared and kept. Most columns
 * are pointers to members, which a caller applies to its own Countdown or AddPoints object, while
 * `counter` points straight at a shared static.
 */
#include "mission/tally_categories.h"

#include <algorithm>

namespace mission {

namespace {

using A = AddPoints;
using C = Countdown;

// clang-format off
const TallyCategory kCategories[] = {
    {"House",        &C::House,        &A::House,        &C::Housetext,        "HouseText", &C::Housetextbool,        &C::HouseEnterCopy,       1,  &C::Tick1house,        "TickAnimation1"},
    {"Barn",         &C::Barn,         &A::Barn,         &C::Barntext,         "BarnText",  &C::Barntextbool,         &C::BarnEnterCopy,        2,  &C::Tick2barn,         "TickAnimation2"},
    {"Shed",         &C::Shed,         &A::Shed,         &C::Shedtext,         "siloText",  &C::Shedtextbool,         &C::ShedEnterCopy,        15, &C::Tick16shed,        "TickAnimation8"},
    {"fuelstation",  &C::fuelstation,  &A::fuelstation,  &C::fuelstationtext,  "FuelText",  &C::fuelstationtextbool,  &C::fuelstationEnterCopy, 0,  &C::Tick15fuelstation, "TickAnimation7"},
    {"Windturbine",  &C::Windturbine,  &A::Windturbine,  &C::Windturbinetext,  "Windtext",  &C::Windturbinetextbool,  &C::WindTurbineEnterCopy, 3,  &C::Tick3wind,         "TickAnimation3"},
    {"SolarPanel",   &C::SolarPanel,   &A::SolarPanel,   &C::SolarPaneltext,   "solarText", &C::SolarPaneltextbool,   &C::SolarEnterCopy,       4,  &C::Tick4solar,        "TickAnimation4"},
    {"Bus",          &C::Bus,          &A::Bus,          &C::Bustext,          "",          &C::Bustextbool,          &C::BusEnterCopy,         5},
    {"Truck",        &C::Truck,        &A::Truck,        &C::Trucktext,        "",          &C::Trucktextbool,        &C::TruckEnterCopy,       6},
    {"Car",          &C::Car,          &A::Car,          &C::Cartext,          "CarText",   &C::Cartextbool,          &C::CarEnterCopy,         7,  &C::Tick7car,          "TickAnimation5"},
    {"StormChasers", &C::StormChasers, &A::StormChasers, &C::StormChaserstext, "",          &C::StormChaserstextbool, &C::StormChaEnterCopy,    8},
    {"PowerLine",    &C::PowerLine,    &A::PowerLine,    &C::PowerLinetext,    "powerText", &C::PowerLinetextbool,    &C::PowerlineEnterCopy,   9,  &C::Tick9power,        "TickAnimation6"},
    // No shipped template sets the Tracktor and Harvester flags, but a
    // designer who does sees them counted on their HUD lines.
    {"Tracktor",     &C::Tracktor,     &A::Tracktor,     &C::Tracktortext,     "",          &C::Tracktortextbool,     &C::TracktorEnterCopy,    10},
    {"AirPlane",     &C::AirPlane,     &A::AirPlane,     &C::AirPlanetext,     "",          &C::AirPlanetextbool,     &C::AirPlaneEnterCopy,    11},
    {"Harvester",    &C::Harvester,    &A::Harvester,    &C::Harvestertext,    "",          &C::Harvestertextbool,    &C::HavesterEnterCopy,    12},
    {"Sheep",        &C::Sheep,        &A::Sheep,        &C::Sheeptext,        "",          &C::Sheeptextbool,        &C::SheepEnterCopy,       13},
    {"Cows",         &C::Cows,         &A::Cows,         &C::Cowstext,         "",          &C::Cowstextbool,         &C::CowEnterCopy,         14},
};
// clang-format on

}  // namespace

// The span takes its length from the array, so a new row needs no count updated here.
std::span<const TallyCategory> tally_categories() {
    return kCategories;
}

// Compares names exactly, case included: "fuelstation" finds its row, "FuelStation" gives null.
// Names have to stay unique, since a second row of the same name would not be reached.
const TallyCategory* tally_category(std::string_view name) {
    for (const TallyCategory& c : kCategories)
        if (c.name == name) return &c;
    return nullptr;
}

const std::vector<const TallyCategory*>& hud_line_order() {
    // Built and sorted on the first call; later calls return the same vector.
    static const std::vector<const TallyCategory*> order = [] {
        std::vector<const TallyCategory*> o;
        // The loop variable has to be a reference: the address of a copy would dangle after the
        // iteration.
        for (const TallyCategory& c : kCategories) o.push_back(&c);
        // Only the pointers move, so the table keeps its reporting order: here fuelstation (0)
        // comes first, House (1) next and Shed (15) last. Positions must stay distinct, because
        // std::sort leaves the order of equal ones open.
        std::sort(o.begin(), o.end(),
                  [](auto* a, auto* b) { return a->hud_position < b->hud_position; });
        return o;
    }();
    return order;
}

}  // namespace mission
