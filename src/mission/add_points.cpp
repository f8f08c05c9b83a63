#include "mission/add_points.h"

#include "mission/countdown.h"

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

void AddPoints::on_start() {
    Countdown::Damagescore += PointVALUE;
    const struct {
        bool flag;
        float& counter;
    } adds[] = {
        {House, Countdown::House},
        {fuelstation, Countdown::fuelstation},
        {Barn, Countdown::Barn},
        {Shed, Countdown::Shed},
        {Car, Countdown::Car},
        {Bus, Countdown::Bus},
        {Cows, Countdown::Cows},
        {Sheep, Countdown::Sheep},
        {Truck, Countdown::Truck},
        {Windturbine, Countdown::Windturbine},
        {SolarPanel, Countdown::SolarPanel},
        {StormChasers, Countdown::StormChasers},
        {PowerLine, Countdown::PowerLine},
        {AirPlane, Countdown::AirPlane},
        // No shipped template sets these two, but a designer who does sees
        // them counted on the tractor and harvester HUD lines.
        {Tracktor, Countdown::Tracktor},
        {Harvester, Countdown::Harvester},
    };
    for (const auto& a : adds)
        if (a.flag) a.counter += Singalpoint;
}

TORNADO_REGISTER_COMPONENT(AddPoints);
