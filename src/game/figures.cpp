#include "game/figures.h"

#include "mission/countdown.h"

// The mission tally: the damage points, every category that counted
// something, and the time recorded at the finish line.
std::vector<std::pair<std::string, double>> game_figures() {
    std::vector<std::pair<std::string, double>> out;
    out.emplace_back("Damagescore", Countdown::Damagescore);
    const std::pair<const char*, float> counters[] = {
        {"House", Countdown::House},
        {"Barn", Countdown::Barn},
        {"Shed", Countdown::Shed},
        {"fuelstation", Countdown::fuelstation},
        {"Windturbine", Countdown::Windturbine},
        {"SolarPanel", Countdown::SolarPanel},
        {"Bus", Countdown::Bus},
        {"Truck", Countdown::Truck},
        {"Car", Countdown::Car},
        {"StormChasers", Countdown::StormChasers},
        {"PowerLine", Countdown::PowerLine},
        {"Tracktor", Countdown::Tracktor},
        {"AirPlane", Countdown::AirPlane},
        {"Harvester", Countdown::Harvester},
        {"Sheep", Countdown::Sheep},
        {"Cows", Countdown::Cows},
    };
    for (const auto& [name, value] : counters)
        if (value != 0) out.emplace_back(name, value);
    out.emplace_back("fastesttime", Countdown::fastesttime);
    return out;
}
