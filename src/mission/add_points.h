// A point source: carried by the debris copies that destruction brings into
// being, it adds its damage points and its category counts to the mission
// tally once, just before its first frame.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/registry.h"

class AddPoints : public engine::Component {
  public:
    static constexpr std::string_view kType = "AddPoints";
    bool House = false;
    bool Barn = false;
    bool Shed = false;
    bool Windturbine = false;
    bool fuelstation = false;
    bool SolarPanel = false;
    bool Bus = false;
    bool Truck = false;
    bool Car = false;
    bool StormChasers = false;
    bool PowerLine = false;
    bool Tracktor = false;
    bool AirPlane = false;
    bool Harvester = false;
    bool Sheep = false;
    bool Cows = false;
    float PointVALUE = 0;
    float Singalpoint = 1;
    static void describe(engine::Fields<AddPoints>& f);

    void on_start() override;
};
