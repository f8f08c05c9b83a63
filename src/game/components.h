// The registry of every component type the game's content may use: the
// engine's own types and each behaviour registered from its own file. Whoever
// creates an engine (the tornado command, tests, benchmarks) hands it over in
// the engine's configuration.
#pragma once

#include <memory>

#include "platform/registry.h"

std::shared_ptr<const engine::ComponentRegistry> game_components();
