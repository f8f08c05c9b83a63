// The component types of the game's atmosphere subsystem.
#include "platform/registry.h"

void register_atmosphere_components(engine::ComponentRegistry& r) { (void)r; }
