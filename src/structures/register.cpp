// The component types of the game's structures subsystem.
#include "platform/registry.h"

void register_structures_components(engine::ComponentRegistry& r) { (void)r; }
