// The component types of the game's effects subsystem.
#include "platform/registry.h"

void register_effects_components(engine::ComponentRegistry& r) { (void)r; }
