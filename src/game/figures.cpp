#include "game/figures.h"

// The mission subsystem fills this in once it keeps a tally.
std::vector<std::pair<std::string, double>> game_figures() { return {}; }
