/*
 * On start, one component pays its points into the static Countdown::Damagescore and its count
 * into the counters of the categories it is flagged for. Countdown reads the same statics for its
 * score, HUD lines and goals, so no reference to a Countdown object is needed.
 */
#include "mission/add_points.h"

#include "mission/countdown.h"
#include "mission/tally_categories.h"

void AddPoints::describe(engine::Fields<AddPoints>& f) {
    f.field("House", &AddPoints::House)
        .field("Barn", &AddPoints::Barn)
        .field("Shed", &AddPoints::Shed)
        .field("Windturbine", &AddPoints::Windturbine)
        .field("fuelstation", &AddPoints::fuelstation)
        .field("SolarPanel", &AddPoints::SolarPanel)
        .field("Bus", &AddPoints::Bus)
        .field("Truck", &AddPoints::Truck)
        .field("Car", &AddPoints::Car)
        .field("StormChasers", &AddPoints::StormChasers)
        .field("PowerLine", &AddPoints::PowerLine)
        .field("Tracktor", &AddPoints::Tracktor)
        .field("AirPlane", &AddPoints::AirPlane)
        .field("Harvester", &AddPoints::Harvester)
        .field("Sheep", &AddPoints::Sheep)
        .field("Cows", &AddPoints::Cows)
        .field("PointVALUE", &AddPoints::PointVALUE)
        .field("Singalpoint", &AddPoints::Singalpoint);
}

// Damage points are added once, but each flagged category gains the full Singalpoint. With no flag
// set, only the score moves.
void AddPoints::on_start() {
    Countdown::Damagescore += PointVALUE;
    for (const mission::TallyCategory& c : mission::tally_categories())
        if (this->*c.flag) *c.counter += Singalpoint;
}

TORNADO_REGISTER_COMPONENT(AddPoints);
