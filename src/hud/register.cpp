// The component types of the game's hud subsystem.
#include "platform/registry.h"

void register_hud_components(engine::ComponentRegistry& r) { (void)r; }
