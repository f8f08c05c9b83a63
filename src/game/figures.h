// Figures the game reports at the end of a headless run (the mission tally).
#pragma once

#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, double>> game_figures();
