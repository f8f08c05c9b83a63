#include "game/figures.h"

#include "mission/countdown.h"
#include "mission/tally_categories.h"

// The mission tally: the damage points, every category that counted
// something, and the time recorded at the finish line.
std::vector<std::pair<std::string, double>> game_figures() {
    std::vector<std::pair<std::string, double>> out;
    out.emplace_back("Damagescore", Countdown::Damagescore);
    for (const mission::TallyCategory& c : mission::tally_categories())
        if (*c.counter != 0) out.emplace_back(std::string(c.name), *c.counter);
    out.emplace_back("fastesttime", Countdown::fastesttime);
    return out;
}
