// The component types of the game's player subsystem.
#include "platform/registry.h"

void register_player_components(engine::ComponentRegistry& r) { (void)r; }
